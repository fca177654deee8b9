#pragma once

#include "ui/frmcodetable.h"

#include <functional>
#include <memory>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace varelo {

template <class TRules>
class TDmCodeTableOf;

class TBankDirectory;

// "ΕΛΛΗΝΙΚΗ ΕΝΩΣΗ ΤΡΑΠΕΖΩΝ": the directory of the bank branches of Greece, a
// list and a card, a bank box that finds the first branch of a bank, and the
// import of the association's file in two steps: open the file into the text
// box, then import the text (the parsed lines are shown in the preview grid).
class TFrmGRBanks : public TFrmCodeTable {
    Q_OBJECT
public:
    explicit TFrmGRBanks(TEnhDatabase* db, QWidget* parent = nullptr);

    TEnhTable* Directory() const { return Table(); }

    // Moves to the first branch of the bank; false when the directory has none.
    bool LocateBank(const QString& bankName);
    // The open button: a file chosen in the dialog ("*.csv") is loaded into
    // the text box.
    void OpenFile();
    void LoadFile(const QString& path);
    // The import button: parses the text box's lines, shows them and writes
    // the branches; nothing is written when a line is bad. Returns the rows
    // written (-1 after a refusal, which has been shown).
    int ImportLoaded();

    // The file dialog of the open button (the chosen path, empty for none);
    // replaceable in tests.
    static std::function<QString(QWidget* parent)>& FileChooser();

    QWidget* tsImport = nullptr;
    QComboBox* cbBankName = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnImport = nullptr;
    QPlainTextEdit* edFile = nullptr;
    QTableWidget* grdPreview = nullptr;

private:
    void BuildImport();

    TDmCodeTableOf<TBankDirectory>* m_module = nullptr;
};

// Opens the bank directory window (one at a time): menu "Ενωση Ελληνικών Τραπεζών".
void OpenFrmGRBanks();

} // namespace varelo
