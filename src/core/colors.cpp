#include "colors.h"

namespace varelo {

namespace {

// The system colours a stored value may name, as this program shows them.
QRgb SystemColour(int index)
{
    switch (index) {
    case 5: return qRgb(255, 255, 255);  // window
    case 8: return qRgb(0, 0, 0);        // window text
    case 15: return qRgb(240, 240, 240); // button face
    case 16: return qRgb(160, 160, 160); // button shadow
    case 20: return qRgb(255, 255, 255); // button highlight
    case 21: return qRgb(105, 105, 105); // dark shadow
    case 22: return qRgb(227, 227, 227); // light 3-D edge
    default: return qRgb(192, 192, 192);
    }
}

} // namespace

QRgb ColourFromStored(const QString& stored, QRgb fallback)
{
    bool ok = false;
    const qlonglong v = stored.trimmed().toLongLong(&ok);
    if (!ok)
        return fallback;
    const quint32 raw = static_cast<quint32>(v);
    if (raw & 0x80000000u)
        return SystemColour(int(raw & 0xFF));
    return qRgb(int(raw & 0xFF), int((raw >> 8) & 0xFF), int((raw >> 16) & 0xFF));
}

QString StoredFromColour(QRgb c)
{
    const quint32 v = quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16);
    return QString::number(v);
}

} // namespace varelo
