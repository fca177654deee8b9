#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace varelo {

// Which button of a question Enter presses. Questions that throw work away or
// delete data default to No, so that a hurried Enter keeps the data.
enum class TDefaultButton { Yes, No };

// The program's message boxes. Every question and message goes through these,
// so that tests can answer them without a screen. When a box closes, the
// keyboard focus goes back to the control that had it, so that the keys go on
// working where they were typed.
bool AskYesNo(QWidget* parent, const QString& text, TDefaultButton defaultButton = TDefaultButton::Yes);
bool AskOkCancel(QWidget* parent, const QString& text, TDefaultButton defaultButton = TDefaultButton::Yes);
void ShowInfo(QWidget* parent, const QString& text);
void ShowWarning(QWidget* parent, const QString& text);
void ShowError(QWidget* parent, const QString& text);

// A question with the buttons Yes, No and Cancel.
enum class TYesNoCancel { Yes, No, Cancel };
TYesNoCancel AskYesNoCancel(QWidget* parent, const QString& text,
                            TDefaultButton defaultButton = TDefaultButton::Yes);

enum class TMessageKind { Info, Warning, Error };

// Replacements for the boxes; an empty function means the real box. The
// question hook answers Yes/No and OK/Cancel questions alike (true: Yes, OK).
struct TDialogHooks {
    std::function<bool(QWidget* parent, const QString& text)> question;
    std::function<void(QWidget* parent, const QString& text, TMessageKind kind)> message;
    // Answers Yes/No/Cancel questions; when empty, the question hook answers
    // them (true: Yes, false: No).
    std::function<TYesNoCancel(QWidget* parent, const QString& text)> question3;
};
TDialogHooks& DialogHooks();

// The standard file dialogs, started in the folder last used for the same
// kind of file (key), which the per-user settings file keeps under
// "FileFolders"; the home folder the first time. An empty answer: cancelled.
// ChooseSaveFile adds the extension (".csv") when the name has none.
QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& filter, const QString& key);
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter,
                       const QString& key, const QString& extension = {});
// The folder a file dialog of that kind starts in.
QString LastFileFolder(const QString& key);

// Help by context number (1000 main window, 1040 login, 1200 reports menu,
// 3200 file maintenance). The application installs the viewer; without one
// the request does nothing.
void ShowHelpContext(QWidget* parent, int context);
void SetHelpHandler(std::function<void(QWidget* parent, int context)> handler);

} // namespace varelo
