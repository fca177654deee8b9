/*
 * Puts two tables on PRMS: the application rows, with COMPANY_CD from the smallest int up to -1,
 * and the rows of one company. Both tables refuse inserting and deleting and ask for a parameters
 * supervisor before each edit and each post. Open ranges the two tables and installs a check on
 * each value as it is entered. Only the application table updates the session's report line colour
 * after a post.
 */
#include "dmparams.h"

#include "core/colors.h"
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

TDmParams::TDmParams(TEnhDatabase* db, std::shared_ptr<TSessionContext> session)
    : TDataModule(db), m_session(std::move(session)), m_application(NewTable(QStringLiteral("PRMS"))), m_company(NewTable(QStringLiteral("PRMS")))
{
    SetUpTable(m_application);
    SetUpTable(m_company);
    // The hook is on the application table only; each post of the colour row replaces the
    // session's colour, with black as the fallback given to ColourFromStored.
    m_application->AfterPost += [session = m_session](TEnhDataSet* ds) {
        if (IsColourRow(ds->FieldByName(CompanyField)->Value(), ds->FieldByName(CodeField)->Value()))
            session->reportLineColour = ColourFromStored(ds->FieldByName(ValueField)->AsString(), qRgb(0, 0, 0));
    };
}

bool TDmParams::IsColourRow(const QVariant& company, const QVariant& cd)
{
    // CD is trimmed, so a stored code padded with spaces still matches.
    return company.toInt() == Param::ReportLineColour && cd.toString().trimmed() == Param::AppCode;
}

void TDmParams::SetUpTable(TEnhTable* table)
{
    TEnhDatabase* db = Database();
    // Inserting and deleting are refused by calling Abort before either starts.
    table->BeforeInsert += [](TEnhDataSet*) { Abort(); };
    table->BeforeDelete += [](TEnhDataSet*) { Abort(); };
    table->BeforeEdit += [db, session = m_session](TEnhDataSet*) { RequireParametersSupervisor(db, *session); };
    // Asked again on saving: the user may have lost the right meanwhile.
    table->BeforePost += [db, session = m_session](TEnhDataSet*) { RequireParametersSupervisor(db, *session); };
}

void TDmParams::Open(int companyCode)
{
    m_application->Open();
    // Each table is opened before its range is set: the application table holds every negative
    // company code, the company table exactly companyCode.
    m_application->SetRange({std::numeric_limits<int>::min()}, {-1});
    m_company->Open();
    m_company->SetRange({companyCode}, {companyCode});
    TEnhDatabase* db = Database();
    for (TEnhTable* t : {m_application, m_company}) {
        t->FieldByName(QStringLiteral("Dscr"))->SetReadOnly(true);
        // Each entered value first requires a parameters supervisor, then goes through
        // CheckParameterValue with the row's company and code. A refusal therefore comes at entry,
        // not only at post.
        t->FieldByName(ValueField)->OnValidate = [db, session = m_session](TField* f, const QVariant& value) {
            const TEnhDataSet* ds = f->DataSet();
            RequireParametersSupervisor(db, *session);
            CheckParameterValue(db, ds->FieldByName(CompanyField)->AsInteger(), ds->FieldByName(CodeField)->AsString(),
                                value.toString());
        };
    }
}

} // namespace varelo
