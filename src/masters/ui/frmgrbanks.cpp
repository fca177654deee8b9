/*
 * Builds the bank-branch directory window on the BanksGR table: list columns, card edits, a bank
 * box in the toolbar and an extra import tab. Choosing a bank in the box moves to a branch with
 * that Bank_Name. Importing takes two steps in order. First, OpenFile gets a path through the
 * replaceable FileChooser, and LoadFile puts the file's text into the text box and shows the tab.
 * Then ImportLoaded gives that text to the rules' ImportText, fills the preview from the parsed
 * lines and refreshes the table. Each step runs inside RunGuarded.
 */
#include "frmgrbanks.h"

#include "core/dmcodetable.h"
#include "core/dmmain.h"
#include "data/enhtable.h"
#include "masters/bankdirectory.h"
#include "masters/banknames.h"
#include "ui/datasetmodel.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/windowmodel.h"

#include <QComboBox>
#include "ui/dialogs.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Guarded pointer to the open window; it goes null when the window is destroyed.
QPointer<TFrmGRBanks> FrmGRBanks;

} // namespace

TFrmGRBanks::TFrmGRBanks(TEnhDatabase* db, QWidget* parent)
    : TFrmCodeTable(std::make_unique<TDmCodeTableOf<TBankDirectory>>(db, QStringLiteral("BanksGR")), QStringLiteral("FrmGRBanks"), parent)
{
    // The cast holds because the base initialiser was given a TDmCodeTableOf<TBankDirectory>.
    // ImportLoaded needs the typed Rules().
    m_module = static_cast<TDmCodeTableOf<TBankDirectory>*>(Dm());
    setWindowTitle(QStringLiteral("ΕΛΛΗΝΙΚΗ ΕΝΩΣΗ ΤΡΑΠΕΖΩΝ"));

    // The bank box: choosing a bank moves to its first branch.
    tlbStd->addWidget(new QLabel(QStringLiteral(" Τράπεζα "), this));
    cbBankName = new QComboBox(this);
    cbBankName->setObjectName(QStringLiteral("cbBankName"));
    // The box lists the names from BankNames(), which is what LocateBank searches Bank_Name for.
    cbBankName->addItems(BankNames());
    cbBankName->setMinimumWidth(320);
    tlbStd->addWidget(cbBankName);
    // QComboBox::activated fires only when the user picks an item, even the same one again, not on
    // programmatic changes.
    connect(cbBankName, &QComboBox::activated, this, [this](int index) {
        // The search runs inside RunGuarded, so a failure inside it does not escape the slot.
        RunGuarded([this, index] { LocateBank(cbBankName->itemText(index)); }, this);
    });

    SetListColumns({{QStringLiteral("Bank_HEBIC"), QStringLiteral("Κωδικός"), 10},
                    {QStringLiteral("Bank_Name"), QStringLiteral("Τράπεζα"), 30},
                    {QStringLiteral("Branch"), QStringLiteral("Κατάστημα"), 24},
                    {QStringLiteral("Region"), QStringLiteral("Περιοχή"), 16},
                    {QStringLiteral("Address"), QStringLiteral("Διεύθυνση"), 24},
                    {QStringLiteral("Telefon"), QStringLiteral("Τηλέφωνο"), 12},
                    {QStringLiteral("Fax"), QStringLiteral("Fax"), 12}});
    // Code and description are bound to Bank_HEBIC and Bank_Name, with their own widths.
    AddCodeEdit(QStringLiteral("Κωδικός"), QStringLiteral("Bank_HEBIC"), 110);
    AddDescrEdit(QStringLiteral("Τράπεζα"), QStringLiteral("Bank_Name"), 480);
    AddEdit(QStringLiteral("Κατάστημα"), QStringLiteral("Branch"), 480, "edBranch");
    AddEdit(QStringLiteral("Περιοχή"), QStringLiteral("Region"), 480, "edRegion");
    AddEdit(QStringLiteral("Διεύθυνση"), QStringLiteral("Address"), 480, "edAddress");
    AddEdit(QStringLiteral("Τηλέφωνο"), QStringLiteral("Telefon"), 240, "edTelefon");
    AddEdit(QStringLiteral("Fax"), QStringLiteral("Fax"), 240, "edFax");
    AddDateEdit(QStringLiteral("Ημερομηνία Εισαγωγής"));
    // The import tab is added last, after the pages the base form set up.
    BuildImport();
    resize(860, 520);
    OpenTable();
}

void TFrmGRBanks::BuildImport()
{
    tsImport = new QWidget;
    pgcMain->addTab(tsImport, QStringLiteral("Εισαγωγή"));
    btnOpen = new QPushButton(QStringLiteral("Ανοιγμα αρχείου..."), tsImport);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnImport = new QPushButton(QStringLiteral("Εισαγωγή"), tsImport);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    connect(btnOpen, &QPushButton::clicked, this, [this] { OpenFile(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { ImportLoaded(); });

    edFile = new QPlainTextEdit(tsImport);
    edFile->setObjectName(QStringLiteral("edFile"));
    edFile->setLineWrapMode(QPlainTextEdit::NoWrap);
    grdPreview = new QTableWidget(tsImport);
    grdPreview->setObjectName(QStringLiteral("grdPreview"));
    grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The preview has one column per directory field.
    grdPreview->setColumnCount(TBankDirectory::FieldCount);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnImport);
    buttons->addStretch(1);
    auto* split = new QSplitter(Qt::Vertical, tsImport);
    split->addWidget(edFile);
    split->addWidget(grdPreview);
    auto* layout = new QVBoxLayout(tsImport);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);
}

bool TFrmGRBanks::LocateBank(const QString& bankName)
{
    // A blank or whitespace-only name returns false without touching the table.
    if (bankName.trimmed().isEmpty())
        return false;
    Table()->CheckBrowseMode();
    // The result is Locate's: true only when a row with this Bank_Name was found.
    return Table()->Locate(QStringLiteral("Bank_Name"), {bankName});
}

std::function<QString(QWidget*)>& TFrmGRBanks::FileChooser()
{
    // A function-local static, built once on first use. A test can assign another callable through
    // the returned reference, and it stays for the rest of the program.
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        return ChooseOpenFile(parent, QStringLiteral("Εισαγωγή τραπεζών από αρχείο"), QStringLiteral("*.csv (*.csv)"),
                              QStringLiteral("Csv"));
    };
    return chooser;
}

void TFrmGRBanks::OpenFile()
{
    RunGuarded(
        [this] {
            const QString path = FileChooser()(this);
            // An empty path means no file was chosen, so the text box keeps its content.
            if (!path.isEmpty())
                LoadFile(path);
        },
        this);
}

void TFrmGRBanks::LoadFile(const QString& path)
{
    QString text = TBankDirectory::ReadFile(path);
    // Windows line ends are folded to "\n" before the text is shown.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edFile->setPlainText(text);
    // The old preview is cleared, since it belonged to earlier text.
    grdPreview->setRowCount(0);
    pgcMain->SetActivePage(tsImport);
}

int TFrmGRBanks::ImportLoaded()
{
    // Stays -1 when the guarded block throws before ImportText returns.
    int written = -1;
    // Cleared outside the guard, so a refused import leaves no old rows in the preview.
    grdPreview->setRowCount(0);
    RunGuarded(
        [this, &written] {
            Table()->CheckBrowseMode();
            QList<TDirectoryLine> lines;
            // ImportText returns the rows written and fills lines with what it parsed.
            written = m_module->Rules().ImportText(edFile->toPlainText(), &lines);
            // The header line titles the columns; every other line is a row.
            grdPreview->setRowCount(lines.isEmpty() ? 0 : int(lines.size()) - 1);
            // Example: 4 parsed lines give a header and 3 rows, with line i going to row i - 1
            // (rows 0 to 2).
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QStringList& fields = lines.at(i).fields;
                if (i == 0) {
                    grdPreview->setHorizontalHeaderLabels(fields);
                    continue;
                }
                // A line with fewer fields than the header leaves the rest of its row empty.
                for (int f = 0; f < fields.size(); ++f)
                    grdPreview->setItem(int(i) - 1, f, new QTableWidgetItem(fields.at(f)));
            }
            grdPreview->resizeColumnsToContents();
            // The table is refreshed so the list shows the branches just written.
            Table()->Refresh();
        },
        this);
    return written;
}

void OpenFrmGRBanks()
{
    if (!DmMain())
        return;
    FrmGRBanks = static_cast<TFrmGRBanks*>(
        OpenChildForm(FrmGRBanks, [](QWidget* owner) { return new TFrmGRBanks(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
