#pragma once

#include "money/dmcheques.h"

#include "ui/criteriadialog.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace varelo {

class TDBLookupCombo;
class TEnhClientDataset;
class TEnhDBDateEdit;
class TEnhDataSource;

// "Φίλτρα" of the securities window: person, partner (securities only), bank
// account, status, the date bounds (a from-date after the to-date changes
// places with it) and the type. It starts from the shared criteria;
// "Εφαρμογή" stores them. The dates typed are kept for next time also when
// the dialog is cancelled.
class TFilterCheques : public TCriteriaDialog {
    Q_OBJECT
public:
    TFilterCheques(TDmCheques* dm, QWidget* parent = nullptr);

    void ApplyClick();
    void done(int result) override;

    TDBLookupCombo* cbPerson = nullptr;
    TDBLookupCombo* cbPartner = nullptr;
    QComboBox* cbAccount = nullptr;
    QComboBox* cbStatus = nullptr;
    QGroupBox* grpDates = nullptr;
    TEnhDBDateEdit* edFrom = nullptr;
    TEnhDBDateEdit* edTo = nullptr;
    QGroupBox* grpType = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbReceivable = nullptr;
    QRadioButton* rbPayable = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void OkClicked() override { ApplyClick(); }

private:
    void OrderDates();
    void KeepDates();
    TEnhClientDataset* m_values;
    TEnhDataSource* m_source;
    bool m_ordering = false;
};

bool EditChequeFilter(TDmCheques* dm, QWidget* parent);

} // namespace varelo
