#pragma once

#include "masters/transactiontypes.h"
#include "ui/frmcodetable.h"

#include <memory>

class QAction;
class QGroupBox;

namespace varelo {

class TDmTransactionTypes;
class TEnhDBCheckBox;

class TDBLookupCombo;
class TEnhDBComboBox;

// "Είδη Κινήσεων": the transaction types, a list and a card of the same
// table; the rules are those of TTransactionTypes. The card shows the stored
// flags as drop-downs of their texts.
class TFrmTransactionTypes : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmTransactionTypes(TEnhDatabase* db, QWidget* parent = nullptr);

    void PrintTypes();

    TEnhTable* Types() const { return Table(); }
    TTransactionTypes* Rules() const;

    QGroupBox* grpGeneral = nullptr;
    QGroupBox* grpSecurities = nullptr;
    TEnhDBComboBox* cbSubSys = nullptr;
    TEnhDBComboBox* cbPrs = nullptr;
    TEnhDBComboBox* cbPrj = nullptr;
    TEnhDBComboBox* cbPartner = nullptr;
    TEnhDBComboBox* cbCash = nullptr;
    TDBLookupCombo* lcbCategory = nullptr;
    TEnhDBComboBox* cbBanks = nullptr;
    TEnhDBComboBox* cbAntiLog = nullptr;
    TEnhDBComboBox* cbCheck = nullptr;
    TEnhDBComboBox* cbOldSts = nullptr;
    TEnhDBComboBox* cbNewSts = nullptr;
    TEnhDBComboBox* cbPaid = nullptr;
    TEnhDBCheckBox* chkCollection = nullptr;
    QAction* actPrint = nullptr;

protected:
    void UpdateActions() override;

private:
    void BuildCard();
    void ReadCollection();

    TDmTransactionTypes* m_dmTypes;
    TTypeTexts m_texts;
};

// Opens the transaction-types window (one at a time); the menu item "Είδη Κινήσεων".
void OpenFrmTransactionTypes();

} // namespace varelo
