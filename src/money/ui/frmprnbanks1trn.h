#pragma once

#include "money/prnbanks1trn.h"

#include "ui/criteriadialog.h"

#include <memory>
#include <functional>

class QCheckBox;
class QPushButton;

namespace varelo {

class TDBLookupCombo;
class TDmBankMoves;
class TEnhClientDataset;
class TEnhDBDateEdit;
class TEnhDataSource;
class TEnhDatabase;

// "Τραπεζικοί λογαριασμοί - Επιλογή": bank, account (by code or by number;
// choosing one clears the other; Delete clears a box), the period with its
// boxes, "Συγκεντρωτική" and "Αλλαγή Σελίδας Ανά Λογαριασμό". "ΟΚ" shows the
// statement; the dialog stays until "Ακυρο".
class TFrmPrnBanks1Trn : public TCriteriaDialog {
    Q_OBJECT
public:
    TFrmPrnBanks1Trn(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmPrnBanks1Trn() override;

    // The criteria as the boxes hold them.
    TBankStatementCriteria Criteria();
    void OkClick();

    // Shows a printout; replaceable in tests.
    static std::function<void(TReport& report, QWidget* parent)>& Preview();

    TDBLookupCombo* cbBank = nullptr;
    TDBLookupCombo* cbAccount = nullptr;
    TDBLookupCombo* cbAccountNo = nullptr;
    QCheckBox* chkFrom = nullptr;
    QCheckBox* chkTo = nullptr;
    TEnhDBDateEdit* edFrom = nullptr;
    TEnhDBDateEdit* edTo = nullptr;
    QCheckBox* chkTotalsOnly = nullptr;
    QCheckBox* chkPagePerAccount = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OkClicked() override { OkClick(); }

private:
    TEnhDatabase* m_db;
    std::unique_ptr<TDmBankMoves> m_dm;
    TEnhClientDataset* m_values;
    TEnhDataSource* m_source;
    bool m_syncing = false;
};

void OpenBankStatement();

} // namespace varelo
