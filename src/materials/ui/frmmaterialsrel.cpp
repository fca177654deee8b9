#include "frmmaterialsrel.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/greekfold.h"
#include "frmmaterials.h"
#include "frmprnsuppliermaterials.h"
#include "materials/materials.h"
#include "materials/materialsrel.h"
#include "ui/dbnavigator.h"
#include "ui/enhdbgrid.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"

#include <QAction>
#include <QEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

const QString DescrField = QStringLiteral("MaterialDescription");

} // namespace

TFrmMaterialsRel::TFrmMaterialsRel(TEnhDatabase* db, TEnhDatabase* library, const QString& supplier,
                                   const QString& supplierName, const QString& materialCode, QWidget* parent)
    : QDialog(parent), m_db(db), m_library(library), m_supplier(supplier)
{
    setWindowTitle(QStringLiteral("Κατάσταση υλικών προμηθευτή: %1").arg(supplierName));
    setObjectName(QStringLiteral("FrmMaterialsRel"));
    ReadMaterials();

    // The supplier's rows only, in supplier-code order.
    m_codes = std::make_unique<TEnhTable>(db);
    m_codes->SetTableName(QStringLiteral("MATERIALSREL"));
    m_codes->SetIndexName(QStringLiteral("ICdSupCode"));
    m_codes->SetRange({supplier}, {supplier});
    m_codes->AddCalcField(DescrField, TFieldType::String);
    m_codes->OnCalcFields += [this](TEnhDataSet* ds) {
        ds->FieldByName(DescrField)
            ->SetValue(m_descriptions.value(FoldCase(ds->FieldByName(QStringLiteral("MaterialCode"))->AsString())));
    };
    TMaterialsRel(db).InstallOn(m_codes.get(), supplier);
    m_codes->Open();
    m_codes->FindNearest({supplier, materialCode});
    m_source = new TEnhDataSource(m_codes.get(), this);

    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    navigator = new TDBNavigator(tlbMain, this);
    navigator->SetDataSource(m_source);
    tlbMain->addSeparator();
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
    grdCodes->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tlbMain);
    layout->addWidget(grdCodes, 1);
    resize(700, 440);

    connect(m_codes.get(), &TEnhDataSet::rowsChanged, this, [this] { UpdateActions(); });
    connect(m_codes.get(), &TEnhDataSet::stateChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

TFrmMaterialsRel::~TFrmMaterialsRel()
{
    disconnect(m_codes.get(), nullptr, this, nullptr);
    delete grdCodes;
    grdCodes = nullptr;
    delete navigator;
    navigator = nullptr;
    delete m_source;
}

void TFrmMaterialsRel::ReadMaterials()
{
    m_descriptions.clear();
    for (const TMaterialRow& m : TMaterials(m_db).List())
        m_descriptions.insert(FoldCase(m.code), m.descr);
}

void TFrmMaterialsRel::UpdateActions()
{
    actSelect->setEnabled(m_codes->Active() && !m_codes->IsEmpty());
}

QString TFrmMaterialsRel::SupplierCode() const
{
    return m_codes->IsEmpty() ? QString() : m_codes->FieldByName(QStringLiteral("SupCode"))->AsString();
}

QString TFrmMaterialsRel::MaterialDescription() const
{
    return m_codes->IsEmpty() ? QString() : m_codes->FieldByName(DescrField)->AsString();
}

void TFrmMaterialsRel::MaterialsClick()
{
    RunGuarded(
        [this] {
            m_codes->CheckBrowseMode();
            // The dialog is modal: the materials window opens over it, modal too.
            ShowModalForm([this](QWidget* owner) { return new TFrmMaterials(m_db, m_library, owner); }, this);
            ReadMaterials();
            m_codes->Refresh();
        },
        this);
}

void TFrmMaterialsRel::PrintClick()
{
    RunGuarded(
        [this] {
            m_codes->CheckBrowseMode();
            PrintSupplierMaterials(m_db, m_supplier, this);
        },
        this);
}

void TFrmMaterialsRel::SelectClick()
{
    RunGuarded(
        [this] {
            m_codes->CheckBrowseMode();
            if (!m_codes->IsEmpty())
                accept();
        },
        this);
}

void TFrmMaterialsRel::reject()
{
    if (m_codes->IsEditing())
        m_codes->Cancel();
    QDialog::reject();
}

bool TFrmMaterialsRel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && grdCodes && watched == grdCodes->viewport()) {
        SelectClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool SelectSupplierMaterial(QWidget* owner, const QString& supplier, const QString& supplierName,
                            const QString& materialCode, QString* supplierCode, QString* description)
{
    if (!DmMain())
        return false;
    TFrmMaterialsRel dialog(DmMain()->dbMain(), DmMain()->dbStavix(), supplier, supplierName, materialCode, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (supplierCode)
        *supplierCode = dialog.SupplierCode();
    if (description)
        *description = dialog.MaterialDescription();
    return true;
}

} // namespace varelo
