/*
 * The supplier's materials dialog: a TDmMaterialsRel module built for the supplier and the
 * starting material code supplies the codes table, which one data source feeds to both the
 * navigator and the grid. The three toolbar actions, the grid's double click and Enter all run
 * inside RunGuarded, and each first calls CheckBrowseMode on the table, so a pending row is
 * settled before another window opens or the dialog closes. UpdateActions follows the table's row
 * and state signals to enable choosing a row and opening the materials window.
 * SelectSupplierMaterial runs the dialog modally and reads the chosen row once it closes.
 */
#include "frmmaterialsrel.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/greekfold.h"
#include "frmmaterials.h"
#include "frmprnsuppliermaterials.h"
#include "materials/dmmaterialsrel.h"
#include "materials/materials.h"
#include "materials/materialsrel.h"
#include "ui/dbnavigator.h"
#include "ui/enhdbgrid.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

// The grid's description column takes its field name from the module.
const QString DescrField = TDmMaterialsRel::DescriptionField();

} // namespace

TFrmMaterialsRel::TFrmMaterialsRel(TEnhDatabase* db, TEnhDatabase* library, const QString& supplier,
                                   const QString& supplierName, const QString& materialCode, QWidget* parent)
    : QDialog(parent), m_db(db), m_library(library), m_supplier(supplier)
{
    setWindowTitle(QStringLiteral("Κατάσταση υλικών προμηθευτή: %1").arg(supplierName));
    setObjectName(QStringLiteral("FrmMaterialsRel"));
    // m_codes and the data source point into the module, so the module is built first and outlives
    // them (see the destructor).
    m_dm = std::make_unique<TDmMaterialsRel>(db, supplier, materialCode);
    m_codes = m_dm->Codes();
    m_source = new TEnhDataSource(m_codes, this);

    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    navigator = new TDBNavigator(tlbMain, this);
    navigator->SetDataSource(m_source);
    tlbMain->addSeparator();
    // Each toolbar action gets its caption as tool tip too; the slot holds the std::function by
    // value, so the captured call stays alive as long as the action.
    auto addAction = [this](const QString& caption, std::function<void()> run, const char* name) {
        QAction* a = tlbMain->addAction(caption, this, [run] { run(); });
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(caption);
        return a;
    };
    actMaterials = addAction(
        QStringLiteral("Υλικά"), [this] { MaterialsClick(); }, "actMaterials");
    actPrint = addAction(
        QStringLiteral("Εκτύπωση υλικών προμηθευτή"), [this] { PrintClick(); }, "actPrint");
    actPrint->setIcon(ImgPrint());
    actSelect = addAction(
        QStringLiteral("Επιλογή εγγραφής"), [this] { SelectClick(); }, "actSelect");

    grdCodes = new TEnhDBGrid(this);
    grdCodes->setObjectName(QStringLiteral("grdCodes"));
    grdCodes->SetColumns({{QStringLiteral("MaterialCode"), QStringLiteral("Κωδικός Υλικού"), 16},
                          {DescrField, QStringLiteral("Περιγραφή"), 40, true},
                          {QStringLiteral("SupCode"), QStringLiteral("Κωδικός Υλικού ~(Προμηθευτή)"), 16}});
    grdCodes->SetTitleLines(2);
    grdCodes->SetDataSource(m_source);
    // Mouse events of a grid arrive at its viewport, while key events arrive at the grid itself,
    // so both are filtered.
    grdCodes->viewport()->installEventFilter(this);
    grdCodes->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tlbMain);
    layout->addWidget(grdCodes, 1);
    resize(700, 440);

    // Both signals are needed: rows decide whether there is a row to choose, state decides whether
    // a row is being edited; the call below sets the starting state.
    connect(m_codes, &TEnhDataSet::rowsChanged, this, [this] { UpdateActions(); });
    connect(m_codes, &TEnhDataSet::stateChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

// The signals are cut first: the module and its table are destroyed after this body, and a signal
// from them would otherwise reach UpdateActions on a half-destroyed dialog.
TFrmMaterialsRel::~TFrmMaterialsRel()
{
    // A dialog has no fixed teardown of its own: the grid, the navigator and
    // the data source go here, before the module and its table.
    disconnect(m_codes, nullptr, this, nullptr);
    // The grid goes before the data source it shows.
    delete grdCodes;
    grdCodes = nullptr;
    delete navigator;
    navigator = nullptr;
    delete m_source;
}

void TFrmMaterialsRel::UpdateActions()
{
    // Choosing needs an open table with at least one row.
    actSelect->setEnabled(m_codes->Active() && !m_codes->IsEmpty());
    // The materials window opens over a list at rest: a row half typed is
    // saved or cancelled first.
    actMaterials->setEnabled(!m_codes->IsEditing());
}

QString TFrmMaterialsRel::SupplierCode() const { return m_dm->SupplierCode(); }

QString TFrmMaterialsRel::MaterialDescription() const { return m_dm->MaterialDescription(); }

void TFrmMaterialsRel::MaterialsClick()
{
    RunGuarded(
        [this] {
            m_codes->CheckBrowseMode();
            // The dialog is modal: the materials window opens over it, modal too.
            ShowModalForm([this](QWidget* owner) { return new TFrmMaterials(m_db, m_library, owner); }, this);
            // Runs once the modal materials window has closed, telling the module its materials
            // may have changed.
            m_dm->MaterialsChanged();
        },
        this);
}

void TFrmMaterialsRel::PrintClick()
{
    RunGuarded(
        [this] {
            m_codes->CheckBrowseMode();
            // The printout's criteria start at this dialog's supplier.
            PrintSupplierMaterials(m_db, m_supplier, this);
        },
        this);
}

void TFrmMaterialsRel::SelectClick()
{
    RunGuarded(
        [this] {
            m_codes->CheckBrowseMode();
            // Accepts only with a row, so SupplierCode and MaterialDescription have a current row
            // to read; a failing save is shown by RunGuarded and the dialog stays open.
            if (!m_codes->IsEmpty())
                accept();
        },
        this);
}

// Esc or closing discards a half-typed row with Cancel instead of saving it.
void TFrmMaterialsRel::reject()
{
    if (m_codes->IsEditing())
        m_codes->Cancel();
    QDialog::reject();
}

bool TFrmMaterialsRel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the double click from the grid itself.
    if (event->type() == QEvent::MouseButtonDblClick && grdCodes && watched == grdCodes->viewport()) {
        SelectClick();
        return true;
    }
    // Enter on a row at rest chooses it; while a row is edited the grid takes
    // the key for its cells.
    if (event->type() == QEvent::KeyPress && grdCodes && watched == grdCodes && !m_codes->IsEditing()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, which is masked out: Return and keypad Enter with
        // no other modifier choose, while Shift+Enter and the like go on to the grid.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            SelectClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool SelectSupplierMaterial(QWidget* owner, const QString& supplier, const QString& supplierName,
                            const QString& materialCode, QString* supplierCode, QString* description)
{
    // Without the main data module no dialog opens and nothing is chosen.
    if (!DmMain())
        return false;
    TFrmMaterialsRel dialog(DmMain()->dbMain(), DmMain()->dbStavix(), supplier, supplierName, materialCode, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The out-pointers are written only on acceptance, read from the dialog before it goes out of
    // scope.
    if (supplierCode)
        *supplierCode = dialog.SupplierCode();
    if (description)
        *description = dialog.MaterialDescription();
    return true;
}

} // namespace varelo
