/*
 * Gives the card and list windows a tool bar whose close action answers Ctrl+F4 and Ctrl+W, and
 * keeps each window's placement in the per-user INI file. On the first show, showEvent loads the
 * stored placement once, when a subclass can already answer IniSection(), and appends each
 * tool-bar button's key to its hint. WindowClosing writes the placement back. Stored values pass
 * through ClampPlacement so the window lands on the screen. All file access goes through
 * OpenSettingsFile, whose empty result switches both reading and writing off.
 */
#include "frmbasic.h"

#include "core/globaldata.h"
#include "images.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

// With a 1024×768 screen and a 400×300 window, a stored left of 1000 becomes 924, and a stored
// left of -500 becomes 0 because -500+400 < 0. A stored left of -300 stays, since part of the
// window still shows.
QRect ClampPlacement(const TStoredPlacement& stored, QSize screen, QRect current) {
    QRect r = current;
    int left = stored.left.value_or(current.left());
    if (left > screen.width() - 100) left = screen.width() - 100;
    if (left + current.width() < 0) left = 0;
    int top = stored.top.value_or(current.top());
    if (top > screen.height() - 100) top = screen.height() - 100;
    if (top + current.height() < 10) top = 10;
    r.moveTo(left, top);
    // A stored width counts only together with a non-zero height. Width 60 with height 200 gives a
    // 100×200 window, while a width with no height keeps the designed size.
    const int width = std::max(stored.width.value_or(0), 100);
    const int height = stored.height.value_or(0);
    if (height != 0) r.setSize(QSize(width, height));
    return r;
}

TFrmBasic::TFrmBasic(QWidget* parent, Qt::WindowFlags flags) : TEnhanceForm(parent, flags) {
    // No margins or spacing, so the tool bar sits flush on top and the subclass's controls go
    // straight below it through MainLayout().
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    tlbStd = new QToolBar(this);
    tlbStd->setObjectName(QStringLiteral("tlbStd"));
    tlbStd->setIconSize(QSize(24, 24));
    tlbStd->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_layout->addWidget(tlbStd);

    actClose = new QAction(ImgMain(imgClose), QStringLiteral("Κλείσιμο"), this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setToolTip(QStringLiteral("Κλείσιμο"));
    actClose->setStatusTip(QStringLiteral("Κλείσιμο"));
    // The keys desktop programs close a document window with; they reach
    // the window that has the focus only.
    actClose->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)});
    // Several of these windows can be open at once, so the keys act only in the window that holds
    // them, not application-wide.
    actClose->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actClose); // the keys work wherever the focus is in the window
    tlbStd->addAction(actClose);
    connect(actClose, &QAction::triggered, this, [this] { CloseWindow(); });
}

TFrmBasic::~TFrmBasic() = default;

// Each call opens a new QSettings on the global file name. A null result tells callers to skip
// both reading and writing.
std::unique_ptr<QSettings> TFrmBasic::OpenSettingsFile() const {
    if (IniSection().isEmpty()) return nullptr;
    return std::make_unique<QSettings>(Global().SettingsFileName(), QSettings::IniFormat);
}

void TFrmBasic::LoadPlacement() {
    // Set before any early return, so a window with no section or no file does not try again on
    // later shows.
    m_placementLoaded = true;
    const std::unique_ptr<QSettings> ini = OpenSettingsFile();
    if (!ini) return;
    ini->beginGroup(IniSection());
    // A missing or non-numeric key gives an empty value, and ClampPlacement then falls back to the
    // window's current position or size for it.
    auto read = [&ini](const char* key) -> std::optional<int> {
        bool ok = false;
        const int v = ini->value(QLatin1String(key)).toInt(&ok);
        return ok ? std::optional<int>(v) : std::nullopt;
    };
    TStoredPlacement stored;
    stored.state = read("WState").value_or(0);
    stored.left = read("Left");
    stored.top = read("Top");
    stored.width = read("Width");
    stored.height = read("Height");
    ini->endGroup();

    QWidget* frame = FrameWidget();
    // A maximised window ignores the stored rectangle. Any state other than 0 or 2 leaves the
    // window as designed.
    if (stored.state == 2) {
        frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
        return;
    }
    if (stored.state != 0) return;
    QScreen* scr = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
    // With no screen known, a 1024×768 screen is assumed for the clamping.
    const QSize screen = scr ? scr->size() : QSize(1024, 768);
    // Left and top are the frame's corner, as move() takes them.
    const QRect current(frame->pos(), frame->size());
    const QRect placed = ClampPlacement(stored, screen, current);
    if (placed.size() != current.size()) frame->resize(placed.size());
    frame->move(placed.topLeft());
}

void TFrmBasic::SavePlacement() {
    const std::unique_ptr<QSettings> ini = OpenSettingsFile();
    if (!ini) return;
    QWidget* frame = FrameWidget();
    // A maximised or minimised window keeps its normal geometry where the
    // toolkit knows it (top-level windows).
    QRect r(frame->pos(), frame->size());
    // normalGeometry is valid only for top-level windows; child windows store their current
    // rectangle. A minimised window is saved with WState 0.
    if (frame->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized) &&
        frame->normalGeometry().isValid())
        r = frame->normalGeometry();
    ini->beginGroup(IniSection());
    ini->setValue(QStringLiteral("Left"), r.left());
    ini->setValue(QStringLiteral("Top"), r.top());
    ini->setValue(QStringLiteral("Width"), r.width());
    ini->setValue(QStringLiteral("Height"), r.height());
    ini->setValue(QStringLiteral("WState"), frame->windowState() & Qt::WindowMaximized ? 2 : 0);
    ini->endGroup();
}

void ShowShortcutInHint(QAction* action) {
    const QKeySequence key = action->shortcut();
    if (key.isEmpty()) return;
    const QString suffix = QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText));
    const QString hint = action->toolTip();
    // The check stops repeated calls from doubling the suffix: "Κλείσιμο" with Ctrl+F4 becomes
    // "Κλείσιμο (Ctrl+F4)" once. Only the first of several keys is shown.
    if (!hint.endsWith(suffix)) action->setToolTip(hint + suffix);
}

void SetWindowShortcut(QWidget* window, QAction* action, const QKeySequence& key) {
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Guards against adding the same action to the window twice.
    if (!window->actions().contains(action)) window->addAction(action);
    ShowShortcutInHint(action);
}

void TFrmBasic::showEvent(QShowEvent* event) {
    if (!m_placementLoaded) LoadPlacement();
    // By the first show the window has given its buttons their keys.
    if (!m_hintsShown && tlbStd) {
        m_hintsShown = true;
        for (QAction* a : tlbStd->actions())
            ShowShortcutInHint(a);
    }
    TEnhanceForm::showEvent(event);
}

void TFrmBasic::WindowClosing() {
    SavePlacement();
}

} // namespace varelo
