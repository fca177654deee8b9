#pragma once

#include "data/datamodule.h"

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
    explicit TDmParams(TEnhDatabase* db);

    TEnhTable* ApplicationParams() const { return m_application; }
    TEnhTable* CompanyParams() const { return m_company; }

    // Opens both tables, the company's on the rows of that company.
    void Open(int companyCode);

    // Whether the row (its COMPANY_CD and CD) is that of the report line colour.
    static bool IsColourRow(const QVariant& company, const QVariant& cd);

private:
    void SetUpTable(TEnhTable* table);

    TEnhTable* m_application;
    TEnhTable* m_company;
};

} // namespace varelo
