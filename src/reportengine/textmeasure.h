#pragma once

#include "reportpage.h"

#include <QString>
#include <QStringList>
#include <memory>

class QFont;

namespace varelo {

// Fonts of printouts are measured and drawn in one unit, hundredths of a
// millimetre, so that what the layout measures is what every device draws:
// a font of s points is a font of s * 2540 / 72 such units, without hinting
// or kerning.
constexpr double FontUnitsPerMm = 100.0;

// Font families of drawing operations are stored by a small index.
int FontFamilyIndex(const QString& family);
QString FontFamilyName(int index);

// The font for a text operation, sized in hundredths of a millimetre.
QFont ReportFont(int family, double size, bool bold, bool italic);

// Widths of texts in millimetres, and the cutting and breaking of texts to a
// width. Needs the application's font database (a QGuiApplication).
class TTextMeasure {
public:
    TTextMeasure();
    ~TTextMeasure();

    double Width(const TItemFont& font, const QString& text);
    double LineSpacing(const TItemFont& font);
    // The longest beginning of the text that fits the width; with an
    // ellipsis, a cut text ends with "…".
    QString Cut(const TItemFont& font, const QString& text, double width, bool ellipsis);
    // The text broken into lines that fit the width: at blanks where
    // possible, inside a word that is wider than the line otherwise.
    QStringList Wrap(const TItemFont& font, const QString& text, double width);

private:
    struct TMetrics;
    TMetrics& MetricsOf(const TItemFont& font);

    std::vector<std::unique_ptr<TMetrics>> m_metrics;
};

} // namespace varelo
