/*
 * Serves help pages compiled into the program's resources through one shared help window. HelpPage
 * maps a context number to its page, falling back to the main page 1000. ShowHelp keeps a single
 * TFrmHelp in g_help, creating it or rebuilding it under whatever window is active or modal, then
 * loads the page through ShowContext. InstallHelp registers ShowHelp as the handler that the
 * dialogs layer calls.
 */
#include "frmhelp.h"

#include "ui/dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Resources of a static library need an explicit start.
static void InitHelpResources() {
    // Q_INIT_RESOURCE must run before the first ":/help" path is looked up; the flag limits it to
    // one run no matter how often HelpPage is called.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(varelo);
        done = true;
    }
}

namespace varelo {

namespace {

// A guarded pointer: it becomes null on its own when the window is deleted, whether by the close
// below or by its owner going away.
QPointer<TFrmHelp> g_help;

} // namespace

QString HelpPage(int context) {
    InitHelpResources();
    const QString page = QStringLiteral(":/help/%1.html").arg(context);
    // Example: context 1040 gives ":/help/1040.html" when that page exists; a context with no
    // page, such as 9999, gives the main page ":/help/1000.html".
    return QFile::exists(page) ? page : QStringLiteral(":/help/1000.html");
}

TFrmHelp::TFrmHelp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowTitle(QStringLiteral("Βοήθεια"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(640, 520);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("Browser"));
    m_browser->setOpenExternalLinks(true);
    layout->addWidget(m_browser);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* contents = buttons->addButton(QStringLiteral("Περιεχόμενα"), QDialogButtonBox::ActionRole);
    QPushButton* back = buttons->addButton(QStringLiteral("Πίσω"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("Κλείσιμο"), QDialogButtonBox::RejectRole);
    // Starts disabled and follows the browser's backwardAvailable signal, so "Πίσω" is enabled
    // only while there is an earlier page to return to.
    back->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { ShowContext(1000); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TFrmHelp::ShowContext(int context) {
    // Prefixing "qrc" turns ":/help/1000.html" into the URL "qrc:/help/1000.html", so links inside
    // a page resolve against the resources as well.
    m_browser->setSource(QUrl(QStringLiteral("qrc") + HelpPage(context)));
}

void ShowHelp(int context) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    // F1 pressed inside the help window itself must not make the help window its own owner; its
    // current owner is kept instead.
    if (g_help && owner == g_help.data()) owner = g_help->parentWidget();
    // A help window owned by another window would sit behind a newly opened modal one; deleting it
    // clears g_help so it is built again under the new owner.
    if (g_help && g_help->parentWidget() != owner) delete g_help.data();
    if (!g_help) {
        g_help = new TFrmHelp(owner);
        // Closing the window deletes it, so the next call starts with a fresh one.
        g_help->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_help->ShowContext(context);
    g_help->show();
    g_help->raise();
    g_help->activateWindow();
}

void InstallHelp() {
    // The widget the request comes from is ignored; ShowHelp picks the owner itself.
    SetHelpHandler([](QWidget*, int context) { ShowHelp(context); });
}

} // namespace varelo
