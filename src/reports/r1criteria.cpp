/*
 * Turns the report criteria into the SQL condition on the person documents (alias d) and builds
 * the statement and row source that the report and its CSV read. Condition feeds a
 * TConditionBuilder one criterion at a time and appends the builder's bound values to the caller's
 * list, so the placeholders and values stay in step. PersonMovementSql wraps that condition in a
 * SELECT that joins company, person and transaction type, and takes the project and cost center
 * through sub-selects. Rows come out ordered by company, person, date and type, which the readers
 * rely on to group documents by company and person as they read.
 */
#include "r1criteria.h"

#include "data/conditionbuilder.h"
#include "data/enhdatabase.h"
#include "reportengine/reportsource.h"

namespace varelo {

TR1Criteria TR1Criteria::Defaults(const QDate& today)
{
    TR1Criteria c;
    // The range starts on 1 January of the given day's year and ends on that day itself.
    c.from = QDate(today.year(), 1, 1);
    c.to = today;
    return c;
}

QString TR1Criteria::Condition(TEnhDatabase* db, QVariantList& values) const
{
    TConditionBuilder c(QStringLiteral("d"));
    // Only the lower date bound is set here; the upper bound is added on its own further down,
    // after the converted-document condition.
    c.DateRange("Trn_Dt", fromOn, from, false, {});
    // A delivery note converted into another document is counted there.
    if (hideConverted)
        c.NullOrZero("ConvertedTo");
    c.DateRange("Trn_Dt", false, {}, toOn, to);
    persons.AppendTo(c, "Prs_CD");
    projects.AppendTo(c, "Prj_cd");
    costCenters.AppendTo(c, "CstCntr_Cd");
    if (expenseScenario) {
        QVariantList ids;
        // Each scenario id is trimmed and turned into an integer; an id that is not a number
        // becomes 0 through QString::toInt.
        for (const QString& id : expenseTypes)
            ids << id.trimmed().toInt();
        c.In("ExpencesType", ids, acceptUndetermined);
    }
    // The type criterion goes through a TCodeFilter like the other code criteria: the single type
    // goes in as its from code, and the scenario's codes as its codes.
    TCodeFilter typeFilter;
    typeFilter.scenario = typeScenario;
    typeFilter.from = type;
    typeFilter.codes = types;
    typeFilter.AppendTo(c, "TRN_CD");
    // Without currentCompanyOnly, documents of every company are read and grouped per company.
    if (currentCompanyOnly)
        c.Equal("COMPANY_CD", company);
    // The values are appended, not assigned, so any values already in the caller's list keep their
    // positions ahead of these.
    values << c.Values();
    // When no criterion applies, "1 = 1" keeps the WHERE clause of PersonMovementSql valid.
    return c.IsEmpty() ? QStringLiteral("1 = 1") : c.Sql(db);
}

QString PersonMovementSql(TEnhDatabase* db, const TR1Criteria& criteria, QVariantList& values)
{
    const QString condition = criteria.Condition(db, values);
    // The sub-selects take one project or cost center row per code (lowest FLAGS, then lowest ID),
    // so a code held by several rows never repeats a document the way a join would. The second
    // sub-select returns the project code only when such a row exists, and it becomes PrjFound.
    return db->Expand(
        QStringLiteral(
            "SELECT d.{COMPANY_CD}, o.{DESCR}, d.{Prs_CD}, p.{FIRM}, p.{AFM}, d.{Trn_Dt}, d.{TRN_CD}, t.{DESCR}, "
            "t.{Prs}, d.{INV_CD}, d.{INV_SER}, d.{INV_AA}, d.{Prj_cd}, "
            "(SELECT j.{DESCR} FROM {PRJS} j WHERE j.{CD} = d.{Prj_cd} ORDER BY j.{FLAGS}, j.{ID} LIMIT 1), "
            "(SELECT j.{CD} FROM {PRJS} j WHERE j.{CD} = d.{Prj_cd} ORDER BY j.{FLAGS}, j.{ID} LIMIT 1), "
            "d.{CstCntr_Cd}, "
            "(SELECT c.{DESCR} FROM {CSTCNTR} c WHERE c.{CD} = d.{CstCntr_Cd} ORDER BY c.{FLAGS}, c.{ID} LIMIT 1), "
            "d.{AMNT}, d.{Vat_amnt}, d.{Comment}, d.{IsEuroPrs}, d.{Trn_Id} "
            "FROM {PRSTRN} d LEFT JOIN {COMPANIS} o ON o.{CD} = d.{COMPANY_CD} "
            "LEFT JOIN {PERSONS} p ON p.{CD} = d.{Prs_CD} LEFT JOIN {ACCTRNTB} t ON t.{CD} = d.{TRN_CD} "
            "WHERE %1 ORDER BY d.{COMPANY_CD}, d.{Prs_CD}, d.{Trn_Dt}, d.{TRN_CD}, d.{Trn_Id}, d.{FrmId}")
            .arg(condition));
}

std::unique_ptr<TReportSource> PersonMovementRows(TEnhDatabase* db, const TR1Criteria& criteria)
{
    QVariantList values;
    const QString sql = PersonMovementSql(db, criteria, values);
    // The 22 columns follow the SELECT's order. The names they get, such as CompanyName and
    // TypeEffect, are the ones the rows are read by, not the statement's own names.
    return std::make_unique<TQuerySource>(
        db, sql, values,
        QList<TReportColumn>{{QStringLiteral("COMPANY_CD"), QStringLiteral("Εταιρεία"), TColumnType::Integer},
                             {QStringLiteral("CompanyName"), QStringLiteral("Περιγραφή Εταιρείας")},
                             {QStringLiteral("Prs_CD"), QStringLiteral("Κωδ.Προσώπου")},
                             {QStringLiteral("Firm"), QStringLiteral("Επωνυμία")},
                             {QStringLiteral("AFM"), QStringLiteral("ΑΦΜ")},
                             {QStringLiteral("Trn_Dt"), QStringLiteral("Ημ/νία"), TColumnType::Date},
                             {QStringLiteral("TRN_CD"), QStringLiteral("Κωδ.Κίνησης")},
                             {QStringLiteral("TrnDesc"), QStringLiteral("Αιτιολογία")},
                             {QStringLiteral("TypeEffect"), QStringLiteral("Επίδραση"), TColumnType::Integer},
                             {QStringLiteral("INV_CD"), QStringLiteral("Κωδ.Εντύπου")},
                             {QStringLiteral("INV_SER"), QStringLiteral("Σειρά")},
                             {QStringLiteral("INV_AA"), QStringLiteral("Αριθμός"), TColumnType::Integer},
                             {QStringLiteral("Prj_cd"), QStringLiteral("Κωδ.Εργου")},
                             {QStringLiteral("PrjDesc"), QStringLiteral("Περιγραφή Εργου")},
                             {QStringLiteral("PrjFound")},
                             {QStringLiteral("CstCntr_Cd"), QStringLiteral("Κέντρο Κόστους")},
                             {QStringLiteral("CstDesc"), QStringLiteral("Περιγραφή Κέντρου Κόστους")},
                             {QStringLiteral("AMNT"), QStringLiteral("Αξία"), TColumnType::Number},
                             {QStringLiteral("Vat_amnt"), QStringLiteral("ΦΠΑ"), TColumnType::Number},
                             {QStringLiteral("Comment"), QStringLiteral("Σχόλια")},
                             {QStringLiteral("IsEuroPrs"), QStringLiteral("Νόμισμα")},
                             {QStringLiteral("Trn_Id"), QStringLiteral("Α/Α"), TColumnType::Integer}});
}

} // namespace varelo
