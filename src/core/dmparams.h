#pragma once

#include "core/sessioncontext.h"
#include "data/datamodule.h"

#include <memory>

#include <QVariant>

namespace varelo {

class TEnhTable;

// The parameters (PRMS): the application-wide rows and those of one company,
// each in its own table. Rows belong to the program: they are neither added
// nor removed here; only supervisors change values, each value checked by its
// rule as it is entered. A saved change of the colour row is the report line
// colour from then on.
class TDmParams : public TDataModule {
    Q_OBJECT
public:
    // Changes are checked against the session's user; a saved colour row is
    // applied to the session.
    TDmParams(TEnhDatabase* db, std::shared_ptr<TSessionContext> session);

    TEnhTable* ApplicationParams() const { return m_application; }
    TEnhTable* CompanyParams() const { return m_company; }

    // Opens both tables, the company's on the rows of that company.
    void Open(int companyCode);

    // Whether the row (its COMPANY_CD and CD) is that of the report line colour.
    static bool IsColourRow(const QVariant& company, const QVariant& cd);

private:
    void SetUpTable(TEnhTable* table);

    std::shared_ptr<TSessionContext> m_session;
    TEnhTable* m_application;
    TEnhTable* m_company;
};

} // namespace varelo
