#include "frmprnsuppliermaterials.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/enhtable.h"
#include "materials/dmprnsuppliermaterials.h"
#include "materials/materialsrel.h"
#include "materials/prnsuppliermaterials.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/dblookupcombo.h"
#include "ui/errorhandler.h"
#include "core/globaldata.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

const QString FromField = TDmPrnSupplierMaterials::FromField();
const QString ToField = TDmPrnSupplierMaterials::ToField();

} // namespace

TFrmPrnSupplierMaterials::TFrmPrnSupplierMaterials(TEnhDatabase* db, const QString& supplier, QWidget* parent)
    : TCriteriaDialog(QStringLiteral("OK"), parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Κατάσταση υλικών προμηθευτή"));
    setObjectName(QStringLiteral("FrmPrnSupplierMaterials"));

    // The two bounds live in a one-row dataset that the drop-downs edit.
    m_dm = std::make_unique<TDmPrnSupplierMaterials>(db, supplier);
    m_source = new TEnhDataSource(m_dm->Criteria(), this);

    const TCodeRange codes = AddCodes(QStringLiteral("Προμηθευτής"), m_source, FromField, ToField, m_dm->Persons(),
                                      QStringLiteral("CD"), QStringLiteral("FIRM"));
    cbFrom = codes.cbFrom;
    cbTo = codes.cbTo;
    btnOk = OkButton();
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = CancelButton();
    Body()->addWidget(codes.box);
}

void TFrmPrnSupplierMaterials::OkClicked()
{
    // The bounds as typed; a code the list lacks is refused in its box.
    if (cbFrom->UpdateRecord() && cbTo->UpdateRecord() &&
        RunGuarded([this] { m_dm->Criteria()->CheckBrowseMode(); }, this))
        accept();
}

TFrmPrnSupplierMaterials::~TFrmPrnSupplierMaterials()
{
    // A dialog has no fixed teardown of its own: the boxes and their source go
    // here, before the module and the datasets they show.
    delete cbFrom;
    delete cbTo;
    cbFrom = cbTo = nullptr;
    delete m_source;
}

QString TFrmPrnSupplierMaterials::FromSupplier() const { return m_dm->FromSupplier(); }

QString TFrmPrnSupplierMaterials::ToSupplier() const { return m_dm->ToSupplier(); }

void TFrmPrnSupplierMaterials::RunReport()
{
    // A failure is shown and the dialog comes back for another try.
    RunGuarded(
        [this] {
            TPrnSupplierMaterials printout(ReportContextOf(*Global().Session));
            printout.SetData(TPrnSupplierMaterials::Rows(TMaterialsRel(m_db).List(FromSupplier(), ToSupplier())));
            RunWithOkDisabled([&] { ShowPreview(printout, this); });
        },
        this);
}

void PrintSupplierMaterials(TEnhDatabase* db, const QString& supplier, QWidget* owner)
{
    RunReportDialog([db, supplier](QWidget* parent) { return new TFrmPrnSupplierMaterials(db, supplier, parent); },
                    owner);
}

void PrintSupplierMaterials(const QString& supplier, QWidget* owner)
{
    if (DmMain())
        PrintSupplierMaterials(DmMain()->dbMain(), supplier, owner);
}

} // namespace varelo
