/*
 * Sets up the program-wide look: a proxy style over Fusion that changes a single style hint and
 * passes every other hint to Fusion, the application font, the default locale and the application
 * name.
 */
#include "applook.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleFactory>

namespace varelo {

namespace {

class TVareloStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Tool tips wake up after 200 ms; every other hint is answered by Fusion.
        if (hint == SH_ToolTip_WakeUpDelay) return 200;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void SetupApplicationLook(QApplication& app) {
    // QApplication takes ownership of the proxy, which wraps the Fusion style created here.
    QApplication::setStyle(new TVareloStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    app.setApplicationName(QStringLiteral("Varelo"));
}

} // namespace varelo
