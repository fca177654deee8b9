/*
 * Runs the scenario window for one kind. A TDmScenario of that kind feeds its rows through a data
 * source to a multi-selection grid, which starts from the kind's accepted selection in
 * ScenarioSelection. Open and Save go through the replaceable FileChooser to read or write
 * scenario files of row keys. Accept copies the grid's marks back into ScenarioSelection and
 * closes. Each toolbar command runs inside RunGuarded, and an optional sort button switches the
 * module between code order and name order.
 */
#include "frmscenario.h"

#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "masters/dmscenario.h"
#include "ui/dbmsgrid.h"
#include "ui/errorhandler.h"
#include "ui/sortbutton.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varelo {

TFrmScenario::TFileChooser& TFrmScenario::FileChooser()
{
    // The chooser is a static created on the first call; tests may assign another function to the
    // returned reference.
    static TFileChooser chooser = [](QWidget* parent, bool save, const QString& folder, const QString& filter,
                                     const QString& extension) {
        if (!save)
            return QFileDialog::getOpenFileName(parent, QStringLiteral("Ανοιγμα Σενάριου"), folder, filter);
        QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Αποθήκευση Επιλογής"), folder, filter);
        // Only a save adds the kind's extension, and only when the typed name has no suffix: with
        // extension "ext", "plan" becomes "plan.ext", while "plan.txt" is left as it is.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + extension;
        return path;
    };
    return chooser;
}

TFrmScenario::TFrmScenario(TEnhDatabase* db, TScenarioKind kind, const QString& dataFolder, QWidget* parent)
    : QDialog(parent), m_dm(std::make_unique<TDmScenario>(db, kind)), m_folder(dataFolder)
{
    setObjectName(QStringLiteral("FrmScenario"));
    setWindowTitle(ScenarioInfo(kind).caption);
    // The source is parented to the dialog, but the destructor deletes it explicitly to control
    // the order of destruction.
    m_source = new TEnhDataSource(m_dm->Rows(), this);

    tlbScenario = new QToolBar(this);
    tlbScenario->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each command runs inside RunGuarded with this window as its parent.
    actOpen = tlbScenario->addAction(QStringLiteral("Ανοιγμα"), this, [this] { RunGuarded([this] { OpenClick(); }, this); });
    actOpen->setObjectName(QStringLiteral("actOpen"));
    actOpen->setToolTip(QStringLiteral("Ανοιγμα-Φορτωμα\nΕπιλογής-Σενάριου"));
    actSave = tlbScenario->addAction(QStringLiteral("Αποθήκευση"), this, [this] { RunGuarded([this] { SaveClick(); }, this); });
    actSave->setObjectName(QStringLiteral("actSave"));
    actSave->setToolTip(QStringLiteral("Αποθήκευση\nΕπιλογής-Σενάριου"));
    actAccept = tlbScenario->addAction(QStringLiteral("Αποδοχή Επιλογής"), this,
                                       [this] { RunGuarded([this] { AcceptClick(); }, this); });
    actAccept->setObjectName(QStringLiteral("actAccept"));
    // The sort button appears only when the module offers a name order. Entry 0 is code order and
    // is marked at the start; choosing entry 1 sorts by name. Persons and transaction types call
    // that order "Επωνυμία", and the other kinds call it "Περιγραφή".
    if (m_dm->HasSortByName()) {
        const bool persons = kind == TScenarioKind::Persons || kind == TScenarioKind::TransactionTypes;
        btnSort = AddSortButton(tlbScenario, this,
                                {QStringLiteral("Ταξινόμηση κατά Κωδικό"),
                                 persons ? QStringLiteral("Ταξινόμηση κατά Επωνυμία")
                                         : QStringLiteral("Ταξινόμηση κατά Περιγραφή")},
                                0, [this](int i) {
                                    m_dm->SortByName(i == 1);
                                    MarkSort(btnSort, i);
                                });
    }

    grdRows = new TDBMSGrid(this);
    grdRows->setObjectName(QStringLiteral("grdRows"));
    grdRows->SetTitleLines(1);
    // Column field names differ by kind: expense types use "Dscr" and "Id", and materials use
    // their own code and description fields.
    switch (kind) {
    case TScenarioKind::CostCenters:
    case TScenarioKind::Projects:
        grdRows->SetColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 10},
                             {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 40}});
        break;
    case TScenarioKind::Persons:
        grdRows->SetColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 8},
                             {QStringLiteral("FIRM"), QStringLiteral("Επωνυμία"), 40},
                             {QStringLiteral("AFM"), QStringLiteral("Α.Φ.Μ."), 12}});
        break;
    case TScenarioKind::TransactionTypes:
        grdRows->SetColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 6},
                             {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 30},
                             {QStringLiteral("SysDescr"), QStringLiteral("Υποσύστημα"), 24}});
        break;
    case TScenarioKind::ExpenseTypes:
        grdRows->SetColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 8},
                             {QStringLiteral("Dscr"), QStringLiteral("Περιγραφή"), 36},
                             {QStringLiteral("Id"), QStringLiteral("Α/Α"), 6}});
        break;
    case TScenarioKind::Materials:
        grdRows->SetColumns({{QStringLiteral("MaterialCode"), QStringLiteral("Κωδικός"), 14},
                             {QStringLiteral("MaterialDescription"), QStringLiteral("Περιγραφή"), 50}});
        break;
    }
    grdRows->SetDataSource(m_source);
    // The key field identifies rows in the selection, so the accepted selection, the file contents
    // and the marks are all lists of that field's values.
    grdRows->SetKeyField(m_dm->KeyField());
    grdRows->SetSelection(ScenarioSelection(kind));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tlbScenario);
    layout->addWidget(grdRows, 1);
    resize(620, 480);
}

// The grid is deleted first, then the source, and both go before m_dm, which is destroyed only
// after this body has run.
TFrmScenario::~TFrmScenario()
{
    // The grid goes before the module's table it shows.
    delete grdRows;
    delete m_source;
}

void TFrmScenario::LoadFrom(const QString& path)
{
    // The file's keys replace the marks entirely. When there is at least one key, the module moves
    // to the first key; an empty file clears the marks without moving.
    const QStringList keys = ReadScenarioFile(path);
    grdRows->SetSelection(keys);
    if (!keys.isEmpty())
        m_dm->LocateKey(keys.first());
}

void TFrmScenario::SaveTo(const QString& path)
{
    // Saves the current marks of the grid, which may differ from the accepted selection.
    WriteScenarioFile(path, grdRows->Selection());
}

void TFrmScenario::OpenClick()
{
    const TScenarioInfo info = ScenarioInfo(m_dm->Kind());
    // An empty path is a cancel, so nothing is loaded.
    const QString path = FileChooser()(this, false, ScenarioFolder(m_folder), info.openFilter, info.extension);
    if (!path.isEmpty())
        LoadFrom(path);
}

void TFrmScenario::SaveClick()
{
    const TScenarioInfo info = ScenarioInfo(m_dm->Kind());
    const QString path = FileChooser()(this, true, ScenarioFolder(m_folder), info.saveFilter, info.extension);
    if (!path.isEmpty())
        SaveTo(path);
}

void TFrmScenario::AcceptClick()
{
    // The accepted selection of the kind is written only here; closing the window any other way
    // leaves it unchanged.
    ScenarioSelection(m_dm->Kind()) = grdRows->Selection();
    accept();
}

bool RunScenario(TEnhDatabase* db, TScenarioKind kind, QWidget* parent)
{
    // The database alias path is the data folder from which ScenarioFolder derives the folder
    // where the file dialogs start.
    TFrmScenario dialog(db, kind, db->AliasPath(), parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace varelo
