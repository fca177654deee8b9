/*
 * Shows the program's question and message boxes with Greek button texts, and its file dialogs
 * that remember their folders. Each box first builds a TFocusKeeper, then gives the question to an
 * installed hook if there is one; otherwise it runs a modal QMessageBox owned by the given parent,
 * else the open modal window, else the active window. The keeper's destructor runs after the box
 * closes or the hook answers, and gives the focus back. File dialogs read and write the last
 * folder for each key in an INI settings file. Help requests go to one stored handler.
 */
#include "dialogs.h"

#include "core/globaldata.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace varelo {

namespace {

// A function-local static, so the handler exists on first use. While it is empty, ShowHelpContext
// does nothing.
std::function<void(QWidget*, int)>& HelpHandler() {
    static std::function<void(QWidget*, int)> handler;
    return handler;
}

// Falls back to the open modal window so that a box stacks above it. It may return null, and the
// box then has no owner.
QWidget* Owner(QWidget* parent) {
    if (parent) return parent;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// The application title.
QString Title() {
    return QStringLiteral("Varelo");
}

// Gives the keyboard focus back, when a box closes, to the control that had it
// before: the platform may leave no window active after a modal box, and then
// the keys (and the window's shortcuts) would reach nothing until a click.
class TFocusKeeper {
public:
    // Takes the focus widget before the box opens. The third fallback is the control the previous
    // keeper restored, used only when no window is active or the active window is that control's
    // window.
    explicit TFocusKeeper(QWidget* parent) : m_focus(QApplication::focusWidget()) {
        // Right after another box the window may not be active again yet:
        // the control that box gave the focus back to still counts.
        if (!m_focus && parent) m_focus = parent->window()->focusWidget();
        const QWidget* active = QApplication::activeWindow();
        if (!m_focus && Restored() && (!active || active == Restored()->window())) m_focus = Restored();
    }
    // Runs when the caller's keeper goes out of scope, which is after exec returns or after the
    // hook has answered.
    ~TFocusKeeper() {
        QWidget* w = m_focus;
        // A control the answer closed or disabled keeps no focus, nor one
        // behind another modal window still open.
        if (!w || !w->isVisible() || !w->isEnabled()) return;
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != w->window()) return;
        // Asked even when the window still counts as active: the platform may
        // take the activation away once the box is gone.
        w->window()->activateWindow();
        if (QApplication::focusWidget() != w) w->setFocus(Qt::ActiveWindowFocusReason);
        // Remembered so that a box opened right after this one, before the window is active again,
        // can still find this control.
        Restored() = w;
    }
    TFocusKeeper(const TFocusKeeper&) = delete;
    TFocusKeeper& operator=(const TFocusKeeper&) = delete;

private:
    // Shared by all keepers. The QPointer becomes null if the widget is destroyed, so a stale
    // control is never refocused.
    static QPointer<QWidget>& Restored() {
        static QPointer<QWidget> restored;
        return restored;
    }

    QPointer<QWidget> m_focus;
};

// The toolkit has no Greek texts for its standard buttons, so they are set here.
bool Ask(QWidget* parent, const QString& text, bool yesNo, TDefaultButton defaultButton) {
    const TFocusKeeper keeper(parent);
    // The hook answers before any box is built; the keeper still gives the focus back when it
    // returns.
    if (DialogHooks().question) return DialogHooks().question(parent, text);
    QMessageBox box(QMessageBox::Question, Title(), text, QMessageBox::NoButton, Owner(parent));
    QPushButton* yes =
        box.addButton(yesNo ? QStringLiteral("&Ναι") : QStringLiteral("OK"), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(yesNo ? QStringLiteral("&Οχι") : QStringLiteral("Ακυρο"), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == TDefaultButton::No ? no : yes);
    // Escape presses the No/Cancel button, so a box dismissed by the keyboard answers false.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void Message(QWidget* parent, const QString& text, TMessageKind kind) {
    const TFocusKeeper keeper(parent);
    if (DialogHooks().message) return DialogHooks().message(parent, text, kind);
    const QMessageBox::Icon icon = kind == TMessageKind::Error     ? QMessageBox::Critical
                                   : kind == TMessageKind::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Information;
    QMessageBox box(icon, Title(), text, QMessageBox::NoButton, Owner(parent));
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

TDialogHooks& DialogHooks() {
    static TDialogHooks hooks;
    return hooks;
}

bool AskYesNo(QWidget* parent, const QString& text, TDefaultButton defaultButton) {
    return Ask(parent, text, true, defaultButton);
}
bool AskOkCancel(QWidget* parent, const QString& text, TDefaultButton defaultButton) {
    return Ask(parent, text, false, defaultButton);
}
TYesNoCancel AskYesNoCancel(QWidget* parent, const QString& text, TDefaultButton defaultButton) {
    const TFocusKeeper keeper(parent);
    // question3 comes first. Otherwise the two-way hook answers, which can give only Yes or No,
    // never Cancel.
    if (DialogHooks().question3) return DialogHooks().question3(parent, text);
    if (DialogHooks().question)
        return DialogHooks().question(parent, text) ? TYesNoCancel::Yes : TYesNoCancel::No;
    QMessageBox box(QMessageBox::Question, Title(), text, QMessageBox::NoButton, Owner(parent));
    QPushButton* yes = box.addButton(QStringLiteral("&Ναι"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Οχι"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Ακυρο"), QMessageBox::RejectRole);
    box.setDefaultButton(defaultButton == TDefaultButton::No ? no : yes);
    // Escape means Cancel here, which is kept apart from No.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return TYesNoCancel::Yes;
    if (box.clickedButton() == no) return TYesNoCancel::No;
    return TYesNoCancel::Cancel;
}
void ShowInfo(QWidget* parent, const QString& text) {
    Message(parent, text, TMessageKind::Info);
}
void ShowWarning(QWidget* parent, const QString& text) {
    Message(parent, text, TMessageKind::Warning);
}
void ShowError(QWidget* parent, const QString& text) {
    Message(parent, text, TMessageKind::Error);
}

void ShowHelpContext(QWidget* parent, int context) {
    if (HelpHandler()) HelpHandler()(parent, context);
}

void SetHelpHandler(std::function<void(QWidget*, int)> handler) {
    HelpHandler() = std::move(handler);
}

namespace {

const QString FileFoldersGroup = QStringLiteral("FileFolders");

void RememberFolder(const QString& key, const QString& path) {
    if (path.isEmpty() || key.isEmpty()) return;
    QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
    // Stores the folder of the chosen file, not the file itself. For example, "/home/u/data/a.csv"
    // stores "/home/u/data". A cancelled dialog (empty path) or an empty key stores nothing.
    ini.setValue(FileFoldersGroup + QLatin1Char('/') + key, QFileInfo(path).absolutePath());
}

} // namespace

QString LastFileFolder(const QString& key) {
    QString folder;
    if (!key.isEmpty()) {
        QSettings ini(Global().SettingsFileName(), QSettings::IniFormat);
        folder = ini.value(FileFoldersGroup + QLatin1Char('/') + key).toString();
    }
    // Also falls back to the home folder when the stored folder has since been removed or is no
    // longer a directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return folder;
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& filter, const QString& key) {
    const QString path = QFileDialog::getOpenFileName(Owner(parent), caption, LastFileFolder(key), filter);
    RememberFolder(key, path);
    return path;
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter,
                       const QString& key, const QString& extension) {
    // Joins the last folder with the suggested name, so the dialog opens with that name already
    // filled in.
    QString path = QFileDialog::getSaveFileName(Owner(parent), caption, QDir(LastFileFolder(key)).filePath(fileName),
                                                filter);
    if (path.isEmpty()) return path;
    // Only adds the extension to a name that has no suffix. For example, "out" with "csv" becomes
    // "out.csv", while "out.txt" stays as it is.
    if (!extension.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + extension;
    RememberFolder(key, path);
    return path;
}

} // namespace varelo
