#pragma once

#include "ui/frmcodetable.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

namespace varelo {

class TBankDirectory;
class TBanks;
class TDmBanks;
class TEnhDBComboBox;

// "Τράπεζες": the user's banks on top (a list, "Κατάλογος", and a card,
// "Λεπτομέρειες") and the accounts of the current bank below. The navigator
// works on the grid that has the focus. The rules are those of TBanks.
class TFrmBanks : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmBanks(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmBanks() override;

    TEnhTable* Banks() const { return Table(); }
    TEnhTable* Accounts() const;
    TEnhTable* Directory() const;
    TEnhDataSource* AccountSource() const { return m_accountSource; }

    // "...": shows the directory grid on the current branch.
    void ShowDirectory();
    // The directory grid's double click: the chosen branch's code goes into
    // the bank, which is saved; the grid hides.
    void PickBranch();
    void PrintBanks();
    // Deletes the current account or the current bank after asking
    // "Διαγραφή λογαριασμού;" or "Διαγραφή εγγραφής;".
    void DeleteCurrent(bool account);

    TEnhDBComboBox* cbDescr = nullptr;
    TEnhDBEdit* edHebic = nullptr;
    QToolButton* btnBranch = nullptr;
    QLineEdit* edDirBank = nullptr;
    QLineEdit* edDirBranch = nullptr;
    TEnhDBGrid* grdDirectory = nullptr;
    TEnhDBGrid* grdAccounts = nullptr;
    QAction* actPrint = nullptr;

protected:
    void UpdateActions() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCard();
    void BuildAccounts();
    void FocusChanged(QWidget* now);
    void ShowBranch();

    TDmBanks* m_dmBanks;
    TEnhDataSource* m_accountSource = nullptr;
    TEnhDataSource* m_directorySource = nullptr;
};

// Opens the banks window (one at a time): menu "Τράπεζες εφαρμογής χρήστη".
void OpenFrmBanks();

} // namespace varelo
