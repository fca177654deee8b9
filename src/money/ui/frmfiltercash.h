#pragma once

#include "ui/criteriadialog.h"

class QCheckBox;
class QPushButton;

namespace varelo {

class TDBLookupCombo;
class TDmCash;
class TEnhClientDataset;
class TEnhDBDateEdit;
class TEnhDataSource;

// "Φίλτρα" of the cash window: partner, person and type, and the date bounds
// each with its box. The dates and boxes are kept for next time also when
// the dialog is cancelled; "Εφαρμογή" keeps the codes as the criteria.
class TFrmFilterCash : public TCriteriaDialog {
    Q_OBJECT
public:
    TFrmFilterCash(TDmCash* dm, QWidget* parent = nullptr);

    void ApplyClick();
    void done(int result) override;

    TDBLookupCombo* cbPartner = nullptr;
    TDBLookupCombo* cbPerson = nullptr;
    TDBLookupCombo* cbType = nullptr;
    QCheckBox* chkFrom = nullptr;
    QCheckBox* chkTo = nullptr;
    TEnhDBDateEdit* edFrom = nullptr;
    TEnhDBDateEdit* edTo = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void OkClicked() override { ApplyClick(); }

private:
    void KeepDates();
    TEnhClientDataset* m_values;
    TEnhDataSource* m_source;
};

bool EditCashFilter(TDmCash* dm, QWidget* parent);

} // namespace varelo
