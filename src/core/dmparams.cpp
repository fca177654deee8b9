#include "dmparams.h"

#include "core/colors.h"
#include "core/globaldata.h"
#include "core/parameters.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"

#include <limits>

namespace varelo {

namespace {

const QString CompanyField = QStringLiteral("COMPANY_CD");
const QString CodeField = QStringLiteral("CD");
const QString ValueField = QStringLiteral("PrmVal");

} // namespace

TDmParams::TDmParams(TEnhDatabase* db)
    : TDataModule(db), m_application(NewTable(QStringLiteral("PRMS"))), m_company(NewTable(QStringLiteral("PRMS")))
{
    SetUpTable(m_application);
    SetUpTable(m_company);
    m_application->AfterPost += [](TEnhDataSet* ds) {
        if (IsColourRow(ds->FieldByName(CompanyField)->Value(), ds->FieldByName(CodeField)->Value()))
            Global().ReportLineColour = ColourFromStored(ds->FieldByName(ValueField)->AsString(), qRgb(0, 0, 0));
    };
}

bool TDmParams::IsColourRow(const QVariant& company, const QVariant& cd)
{
    return company.toInt() == Param::ReportLineColour && cd.toString().trimmed() == Param::AppCode;
}

void TDmParams::SetUpTable(TEnhTable* table)
{
    TEnhDatabase* db = Database();
    table->BeforeInsert += [](TEnhDataSet*) { Abort(); };
    table->BeforeDelete += [](TEnhDataSet*) { Abort(); };
    table->BeforeEdit += [db](TEnhDataSet*) { RequireParametersSupervisor(db); };
    // Asked again on saving: the user may have lost the right meanwhile.
    table->BeforePost += [db](TEnhDataSet*) { RequireParametersSupervisor(db); };
}

void TDmParams::Open(int companyCode)
{
    m_application->Open();
    m_application->SetRange({std::numeric_limits<int>::min()}, {-1});
    m_company->Open();
    m_company->SetRange({companyCode}, {companyCode});
    TEnhDatabase* db = Database();
    for (TEnhTable* t : {m_application, m_company}) {
        t->FieldByName(QStringLiteral("Dscr"))->SetReadOnly(true);
        t->FieldByName(ValueField)->OnValidate = [db](TField* f, const QVariant& value) {
            const TEnhDataSet* ds = f->DataSet();
            RequireParametersSupervisor(db);
            CheckParameterValue(db, ds->FieldByName(CompanyField)->AsInteger(), ds->FieldByName(CodeField)->AsString(),
                                value.toString());
        };
    }
}

} // namespace varelo
