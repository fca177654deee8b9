/*
 * Turns laid-out pages into plain text lines for comparison in tests. Helpers format millimetres,
 * alignment and colours, and DumpPage writes one line per drawing operation in page order.
 */
#include "reportpage.h"

#include <QTextStream>
#include <cmath>

namespace varelo {

namespace {

// Millimetres as whole tenths.
QString Tenths(double mm) {
    // Rounds to the nearest tenth, so 12.04 mm gives "120" and 10 mm gives "100".
    return QString::number(qRound64(mm * 10.0));
}

QChar AlignLetter(quint16 align) {
    // Right is tested before centre, so an alignment carrying both prints R. Justified or unset
    // alignment prints L.
    if (align & Qt::AlignRight) return QLatin1Char('R');
    if (align & Qt::AlignHCenter) return QLatin1Char('C');
    return QLatin1Char('L');
}

QString Colour(QRgb colour) {
    // Alpha is masked off and the hex is padded to six digits, so 0xff0000ff gives "#0000ff".
    return QStringLiteral("#%1").arg(colour & 0xffffff, 6, 16, QLatin1Char('0'));
}

} // namespace

QString DumpPage(const TReportPage& page) {
    QString out;
    QTextStream s(&out);
    s << "page " << page.number << '\n';
    for (const TDrawOp& op : page.ops) {
        switch (op.kind) {
        case TDrawOp::Text: {
            // Keeps at most three significant digits, then the b and i flags: 8 pt bold gives "8b"
            // and 8.5 pt italic gives "8.5i".
            QString size = QString::number(op.size, 'g', 3);
            if (op.bold) size += QLatin1Char('b');
            if (op.italic) size += QLatin1Char('i');
            QString text = op.text;
            text.replace(QLatin1Char('"'), QLatin1String("\\\""));
            s << "text " << Tenths(op.x) << ',' << Tenths(op.y) << ' ' << Tenths(op.w) << 'x' << Tenths(op.h)
              << ' ' << AlignLetter(op.align) << ' ' << size << " \"" << text << "\"\n";
            break;
        }
        case TDrawOp::Line:
            // A line stores its end as an offset, so the dump adds w and h: x 10 mm with w 190 mm
            // prints "100" then "2000".
            s << "line " << Tenths(op.x) << ',' << Tenths(op.y) << ' ' << Tenths(op.x + op.w) << ','
              << Tenths(op.y + op.h);
            // Only a non-black RGB is printed, so the default opaque black line shows no colour.
            if ((op.colour & 0xffffff) != 0) s << ' ' << Colour(op.colour);
            s << '\n';
            break;
        case TDrawOp::Rect:
            s << "rect " << Tenths(op.x) << ',' << Tenths(op.y) << ' ' << Tenths(op.w) << 'x' << Tenths(op.h);
            if (op.fill) s << " fill " << Colour(op.fill);
            s << '\n';
            break;
        case TDrawOp::Image:
            s << "image " << Tenths(op.x) << ',' << Tenths(op.y) << ' ' << Tenths(op.w) << 'x' << Tenths(op.h)
              << '\n';
            break;
        }
    }
    return out;
}

QString DumpPages(const TReportDocument& document) {
    QString out;
    for (const TReportPage& page : document.pages)
        out += DumpPage(page);
    return out;
}

} // namespace varelo
