#pragma once

#include "reports/codefilter.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace varelo {

class TEnhDatabase;
class TReportSource;

// What the document movements report per person asks.
struct TR1Criteria {
    bool currentCompanyOnly = false;
    int company = 0; // the current company, for currentCompanyOnly
    bool summary = false;
    TCodeFilter persons;
    TCodeFilter projects;
    TCodeFilter costCenters;
    // Transaction types: one type (empty: all) or a scenario.
    bool typeScenario = false;
    QString type;
    QStringList types;
    // Expense types: all, or a scenario (ids) with or without the documents
    // that name none.
    bool expenseScenario = false;
    QStringList expenseTypes;
    bool acceptUndetermined = true;
    bool fromOn = true;
    bool toOn = true;
    QDate from;
    QDate to;
    bool hideConverted = true;
    bool printMaterials = false;
    bool printComments = true;
    bool printCostCenter = false;
    bool pagePerPerson = false;
    bool creditsInOneColumn = false;
    int bottomMargin = 10; // millimetres, 8 to 80

    // From 1 January of today's year to today.
    static TR1Criteria Defaults(const QDate& today = QDate::currentDate());

    // The documents' condition on PRSTRN (alias d) with its bound values.
    QString Condition(TEnhDatabase* db, QVariantList& values) const;
};

// The statement PersonMovementRows reads its rows with, and its bound values.
QString PersonMovementSql(TEnhDatabase* db, const TR1Criteria& criteria, QVariantList& values);
// The documents of the criteria by company, person, date, type and number,
// with their company, person, type, project and cost center: read as the
// report is laid out.
std::unique_ptr<TReportSource> PersonMovementRows(TEnhDatabase* db, const TR1Criteria& criteria);

} // namespace varelo
