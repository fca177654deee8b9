/*
 * Builds the expense-types window. It is a plain TFrmBasic with one grid and a navigator over the
 * module's ExpencesType table. The module is created in the initialiser and passed to Adopt. The
 * pointer Adopt returns is kept in m_dm for the table accessor. Rows are browsed and edited only
 * through the grid and navigator.
 */
#include "frmexpencestype.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "masters/expensetypes.h"
#include "ui/dbnavigator.h"
#include "ui/enhdbgrid.h"
#include "ui/windowmodel.h"

#include <QPointer>
#include <QVBoxLayout>

namespace varelo {

namespace {

QPointer<TFrmExpencesType> FrmExpencesType;

} // namespace

TFrmExpencesType::TFrmExpencesType(TEnhDatabase* db, QWidget* parent)
    : TFrmBasic(parent), m_dm(Adopt(std::make_unique<TDmExpencesType>(db)))
{
    setWindowTitle(QStringLiteral("Τύποι Δαπανών"));
    setObjectName(QStringLiteral("FrmExpencesType"));
    // One data source is shared by the navigator and the grid, so both work on the same cursor.
    m_source = new TEnhDataSource(m_dm->ExpencesType(), this);

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);

    grdTypes = new TEnhDBGrid(this);
    grdTypes->setObjectName(QStringLiteral("grdTypes"));
    // The grid's layout is kept under IniSection, "FrmExpencesType".
    grdTypes->SetLayoutSection(IniSection());
    grdTypes->SetAdjustColumnWidth(true);
    grdTypes->SetColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 8},
                          {QStringLiteral("Dscr"), QStringLiteral("Περιγραφή"), 30},
                          {QStringLiteral("Id"), QStringLiteral("Α/Α"), 6, true}});
    grdTypes->SetDataSource(m_source);
    MainLayout()->addWidget(grdTypes, 1);
    resize(520, 380);
}

// Reads through m_dm, so it is valid for as long as the adopted module is.
TEnhTable* TFrmExpencesType::ExpencesType() const { return m_dm->ExpencesType(); }

void OpenFrmExpencesType()
{
    // Without the main data module there is no database to open on.
    if (!DmMain())
        return;
    FrmExpencesType = static_cast<TFrmExpencesType*>(OpenChildForm(
        FrmExpencesType, [](QWidget* owner) { return new TFrmExpencesType(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
