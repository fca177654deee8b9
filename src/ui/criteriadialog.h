#pragma once

#include "ui/daterangebox.h"

#include <QDialog>
#include <functional>

class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace varelo {

class TDBLookupCombo;
class TEnhDataSet;
class TEnhDataSource;

// A code range of a criteria dialog: a group with "Από κωδικό" and "Εως
// κωδικό", each a drop-down bound to a field of the dialog's values and
// listing the codes of `list`. Object names: cbFrom, cbTo.
struct TCodeRange {
    QGroupBox* box = nullptr;
    TDBLookupCombo* cbFrom = nullptr;
    TDBLookupCombo* cbTo = nullptr;
};

// The frame of a criteria dialog: its content above, the buttons OK (with the
// dialog's own caption) and "Ακυρο" below. Enter presses OK, Esc cancels.
// OK runs OkClicked() under the error handler: a refusal is shown and the
// dialog stays open.
class TCriteriaDialog : public QDialog {
    Q_OBJECT
public:
    TCriteriaDialog(const QString& okCaption, QWidget* parent = nullptr);

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QDialogButtonBox* ButtonBox() const { return m_buttons; }

protected:
    // Where the content goes, above the buttons.
    QVBoxLayout* Body() const { return m_body; }
    // A form of labelled boxes, its fields as wide as the dialog, added to
    // the body.
    QFormLayout* AddForm();
    // The date range group (see AddDateRange); the caller places its box.
    TDateRange AddDates(const QString& title, TEnhDataSource* source, const QString& fromField, const QString& toField,
                        bool ticks);
    // The code range group over `list` (its key and description fields);
    // the caller places its box.
    TCodeRange AddCodes(const QString& title, TEnhDataSource* source, const QString& fromField, const QString& toField,
                        TEnhDataSet* list, const QString& keyField, const QString& descriptionField);
    // OK or Enter: accepts; a dialog that checks or prints first overrides it.
    virtual void OkClicked();
    // Runs a preview with OK disabled, so that no second one starts while it
    // is open; OK is enabled again however the preview ends.
    void RunWithOkDisabled(const std::function<void()>& preview);
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_body = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_tabOrdered = false;
};

} // namespace varelo
