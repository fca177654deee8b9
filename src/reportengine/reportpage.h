#pragma once

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <vector>

namespace varelo {

// Every printout is on A4 paper; only the orientation and the margins vary.
struct TPageSetup {
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10}; // millimetres

    QSizeF PaperSize() const { return landscape ? QSizeF(297, 210) : QSizeF(210, 297); }
    // The width between the left and the right margin.
    double PrintWidth() const { return PaperSize().width() - margins.left() - margins.right(); }
};

// A font as printouts name it; the family carries Greek.
struct TItemFont {
    double size = 8; // points
    bool bold = false;
    bool italic = false;
    QString family = QStringLiteral("DejaVu Sans");

    bool operator==(const TItemFont&) const = default;
};

// One drawing operation of a laid-out page, in millimetres from the top left
// corner of the paper.
struct TDrawOp {
    enum Kind : quint8 { Text, Line, Rect, Image };

    Kind kind = Text;
    bool bold = false;
    bool italic = false;
    quint8 family = 0;  // FontFamilyIndex() of the font's family
    quint16 align = 0;  // Qt::Alignment of a text
    float x = 0, y = 0; // text, rect and image: top left; line: start
    float w = 0, h = 0; // text, rect and image: size; line: end minus start
    float size = 0;     // text: font size in points; line and rect outline: pen width in mm
    QRgb colour = 0xff000000;
    QRgb fill = 0;  // rect: fill colour, 0 for none
    int image = -1; // image: index in the images of its page
    QString text;
};

struct TReportPage {
    int number = 0; // from 1
    std::vector<TDrawOp> ops;
    QList<QImage> images;
};

// A printout laid out: its pages and what is needed to draw them.
struct TReportDocument {
    QString title;
    TPageSetup setup;
    std::vector<TReportPage> pages;
};

// A stable text picture of pages for tests: "page N" and then one line per
// operation with its position and size in 0.1 mm and its text, e.g.
//   text 100,120 600x50 L 8b "Εταιρεία :"
//   line 100,170 2000,170
QString DumpPage(const TReportPage& page);
QString DumpPages(const TReportDocument& document);

} // namespace varelo
