#pragma once

#include "money/dmbankmoves.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace varelo {

class TDBLookupCombo;
class TDmCheques;
class TEnhClientDataset;
class TEnhDBDateEdit;
class TEnhDBEdit;
class TEnhDataSource;

// "Πληρωμή Αξιογράφου" ("Τραπεζική μεταφορά" for a transfer): the bank
// movement that pays a security, edited before it is written. The type (of
// subsystem "4"), the bank and the account are required; the bank and the
// account are chosen here only when the security lacks them.
class TFrmPayCheque : public QDialog {
    Q_OBJECT
public:
    TFrmPayCheque(TDmCheques* dm, const TBankMovement& proposal, QWidget* parent = nullptr);

    // The movement as edited.
    TBankMovement Movement() const;
    void OkClick();

    TEnhDBDateEdit* edInDate = nullptr;
    TDBLookupCombo* cbType = nullptr;
    TEnhDBDateEdit* edDate = nullptr;
    TDBLookupCombo* cbBank = nullptr;
    QComboBox* cbAccount = nullptr;
    QLineEdit* edAmount = nullptr;
    TEnhDBEdit* edNotes = nullptr;
    QLineEdit* edIban = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void FillAccounts();
    void AccountChosen();
    TDmCheques* m_dm;
    TBankMovement m_movement;
    TEnhClientDataset* m_values;
    TEnhDataSource* m_source;
    bool m_filling = false;
};

} // namespace varelo
