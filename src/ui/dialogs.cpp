#include "dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace varelo {

namespace {

std::function<void(QWidget*, int)>& HelpHandler() {
    static std::function<void(QWidget*, int)> handler;
    return handler;
}

QWidget* Owner(QWidget* parent) {
    if (parent) return parent;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// The application title.
QString Title() {
    return QStringLiteral("Varelo");
}

// The toolkit has no Greek texts for its standard buttons, so they are set here.
bool Ask(QWidget* parent, const QString& text, bool yesNo) {
    if (DialogHooks().question) return DialogHooks().question(parent, text);
    QMessageBox box(QMessageBox::Question, Title(), text, QMessageBox::NoButton, Owner(parent));
    QPushButton* yes =
        box.addButton(yesNo ? QStringLiteral("&Ναι") : QStringLiteral("OK"), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(yesNo ? QStringLiteral("&Οχι") : QStringLiteral("Ακυρο"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void Message(QWidget* parent, const QString& text, TMessageKind kind) {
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

bool AskYesNo(QWidget* parent, const QString& text) {
    return Ask(parent, text, true);
}
bool AskOkCancel(QWidget* parent, const QString& text) {
    return Ask(parent, text, false);
}
TYesNoCancel AskYesNoCancel(QWidget* parent, const QString& text) {
    if (DialogHooks().question3) return DialogHooks().question3(parent, text);
    if (DialogHooks().question)
        return DialogHooks().question(parent, text) ? TYesNoCancel::Yes : TYesNoCancel::No;
    QMessageBox box(QMessageBox::Question, Title(), text, QMessageBox::NoButton, Owner(parent));
    QPushButton* yes = box.addButton(QStringLiteral("&Ναι"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Οχι"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Ακυρο"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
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

} // namespace varelo
