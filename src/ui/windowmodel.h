#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace varelo {

// How windows are opened. Child windows live in the MDI area of the main
// window (the host); modal windows are created, run and destroyed per use.

// The MDI area that hosts child windows; without one, child windows open as
// windows of their own.
void SetMdiHost(QMdiArea* area);
QMdiArea* MdiHost();

// A hidden window is shown, a minimised one restored, any other brought to the
// front (and made the active child window).
void ActivateForm(QWidget* form);

// Creates a window for an owner (null: the application).
using TFormFactory = std::function<QWidget*(QWidget* owner)>;

// Runs a window modally and returns its modal result: a dialog's exec()
// result, or for any other window its ModalResult() when it is a TEnhanceForm
// (0 otherwise) once it has been closed or hidden.
int ExecModal(QWidget* form);

// Creates the window, runs it modally, destroys it and returns the result.
int ShowModalForm(const TFormFactory& create, QWidget* owner = nullptr);

// The single-instance pattern: each such window class has one open function
// and one global reference, e.g.
//     QPointer<TFrmPersons> FrmPersons;
//     void OpenFrmPersons() {
//         FrmPersons = static_cast<TFrmPersons*>(OpenChildForm(FrmPersons, [](QWidget* owner) {
//             return new TFrmPersons(owner); }));
//     }
// With no existing window, the factory makes one (owner: the host's main
// window, or none), which frees itself when closed — so a QPointer reference
// empties itself — and is placed in the MDI host. Either way the window is then
// activated; the function returns it.
QWidget* OpenChildForm(QWidget* existing, const TFormFactory& create);

// The working company is about to change while windows are open (a payment
// made from a document of another company). Every open window but `except`
// is made ready: one whose rows belong to no company stays as it is; one that
// follows the company may keep no unsaved changes (it asks, as closing does);
// any other closes, asking about unsaved changes. False when a window keeps
// its changes: the company must then stay.
bool PrepareCompanyChange(QWidget* except = nullptr);
// The working company changed: every open window that follows it reads its
// rows again.
void AnnounceCompanyChange();

// Puts a window into the MDI host (when there is one) in a frame that goes
// with it; returns the frame, or null without a host.
QMdiSubWindow* AddToMdiHost(QWidget* form);

// What the report criteria dialogs offer to their runner.
class IReportCriteria {
public:
    virtual ~IReportCriteria() = default;
    // "Ευρώ" or "Δραχμές", the currency the report prints in.
    virtual void SetCurrencyCaption(const QString& caption) = 0;
    // Builds and previews the report for the criteria as entered.
    virtual void RunReport() = 0;
};

// "Ευρώ" in euro mode, "Δραχμές" otherwise.
QString CurrencyCaption(bool euro);

// Client size that holds controls spread over a rectangle, plus a margin on
// the right and at the bottom.
QSize FitToControls(const QRect& controls, int margin = 8);

// Runs a report criteria dialog: creates it (it must implement
// IReportCriteria), fits it to its controls, sets its currency caption from the
// euro mode, then shows it modally again and again, running the report after
// each OK, until the user cancels; then destroys it.
void RunReportDialog(const std::function<QDialog*(QWidget* owner)>& create, QWidget* owner = nullptr);

} // namespace varelo
