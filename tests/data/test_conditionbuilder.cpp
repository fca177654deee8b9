/*
 * Checks TConditionBuilder by running the WHERE clauses it builds against four CASHTRN rows in a
 * fresh database and comparing the Ids they select. Each case builds a condition, checks that its
 * SQL has no quote character and one placeholder per bound value, then runs it through Selected.
 * Separate cases cover the table-alias prefix, which fields a condition fixes to a single value,
 * and blank inputs that add no test at all.
 */
#include "data/conditionbuilder.h"
#include "support/testdatabase.h"

#include <QSqlQuery>
#include <QtTest>
#include <functional>

using namespace varelo;

namespace {

// Cash rows to select from: company, date, type, person and partner, and
// the payment of rows 1 (0), 3 (7) and 4 (9).
void AddRows(TEnhDatabase* db)
{
    const QString insert = db->Expand(QStringLiteral("INSERT INTO {CASHTRN} ({Id}, {Company_cd}, {Trn_Dt}, {Trn_Cd}, "
                                                     "{Prs_Cd}, {Partn_Cd}) VALUES (?, ?, ?, ?, ?, ?)"));
    db->Exec(insert, {1, 1, QDate(2024, 1, 10), QStringLiteral("ΚΕΞ"), QStringLiteral("Π1"), QStringLiteral("Σ1")});
    // Row 2 has no partner, which the "null or differs" case counts on.
    db->Exec(insert, {2, 1, QDate(2024, 2, 15), QStringLiteral("ΚΕΙ"), QStringLiteral("Π2"), QVariant()});
    // The apostrophe in this person code is used by the quote cases.
    db->Exec(insert, {3, 2, QDate(2024, 3, 20), QStringLiteral("ΚΕΞ"), QStringLiteral("Ο'Ν"), QStringLiteral("Σ2")});
    db->Exec(insert, {4, 2, QDate(2024, 4, 25), QStringLiteral("ΚΑΝ"), QStringLiteral("Π3"), QStringLiteral("Σ1")});
    // Rows 3 and 4 get Trn_Id 7 and 9, row 1 gets 0, and row 2 keeps the value its insert left,
    // which "null or zero" selects.
    db->Exec(db->Expand(QStringLiteral("UPDATE {CASHTRN} SET {Trn_Id} = {Id} * 2 + 1 WHERE {Id} > 2")));
    db->Exec(db->Expand(QStringLiteral("UPDATE {CASHTRN} SET {Trn_Id} = 0 WHERE {Id} = 1")));
}

// The Ids the condition selects, in order, as "1,3".
QString Selected(TEnhDatabase* db, const TConditionBuilder& c, const QString& alias = {})
{
    // With alias "c" this reads "SELECT c.{Id} FROM {CASHTRN} c" before expansion.
    QString sql = db->Expand(QStringLiteral("SELECT %1{Id} FROM {CASHTRN} %2")
                                 .arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.'), alias));
    // An empty builder adds no WHERE, so every row is selected.
    if (!c.IsEmpty()) sql += QStringLiteral(" WHERE ") + c.Sql(db);
    sql += db->Expand(QStringLiteral(" ORDER BY %1{Id}").arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.')));
    // The values are bound to the placeholders in the order the builder added them.
    QSqlQuery q = db->Exec(sql, c.Values());
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    return ids.join(QLatin1Char(','));
}

} // namespace

class TestConditionBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void selectsTheRowsOfEachCase()
    {
        TTestDatabase t;
        AddRows(t.db());
        struct TCase {
            const char* name;
            std::function<void(TConditionBuilder&)> build;
            QString ids;
        };
        const QDate feb1(2024, 2, 1);
        const QDate mar31(2024, 3, 31);
        // As traced on the rows: "null or differs" drops rows 1 and 4 (Σ1) and keeps 2 (no
        // partner) and 3; "day bounds count" includes both bound days; "codes to only" trims " Π1
        // " and keeps Π1 and Ο'Ν, which sorts before it; "in or empty" selects 7 together with 0
        // or no value; and "date box on" applies only the upper bound.
        const QList<TCase> cases = {
            {"nothing", [](TConditionBuilder&) {}, QStringLiteral("1,2,3,4")},
            {"equal", [](TConditionBuilder& c) { c.Equal("Company_cd", 2); }, QStringLiteral("3,4")},
            {"two equal", [](TConditionBuilder& c) { c.Equal("Company_cd", 1).Equal("Trn_Cd", QStringLiteral("ΚΕΞ")); },
             QStringLiteral("1")},
            {"code trimmed", [](TConditionBuilder& c) { c.EqualCode("Partn_Cd", QStringLiteral(" Σ1 ")); },
             QStringLiteral("1,4")},
            {"blank code", [](TConditionBuilder& c) { c.EqualCode("Partn_Cd", QStringLiteral("  ")); },
             QStringLiteral("1,2,3,4")},
            {"null or differs", [](TConditionBuilder& c) { c.NullOrDiffers("Partn_Cd", QStringLiteral("Σ1")); },
             QStringLiteral("2,3")},
            {"dates from-to", [=](TConditionBuilder& c) { c.DateRange("Trn_Dt", feb1, mar31); }, QStringLiteral("2,3")},
            {"date from only", [=](TConditionBuilder& c) { c.DateRange("Trn_Dt", feb1, QDate()); },
             QStringLiteral("2,3,4")},
            {"date to only", [=](TConditionBuilder& c) { c.DateRange("Trn_Dt", QDate(), feb1); }, QStringLiteral("1")},
            {"dates boxes off", [=](TConditionBuilder& c) { c.DateRange("Trn_Dt", false, feb1, false, mar31); },
             QStringLiteral("1,2,3,4")},
            {"date box on", [=](TConditionBuilder& c) { c.DateRange("Trn_Dt", false, feb1, true, mar31); },
             QStringLiteral("1,2,3")},
            {"day bounds count",
             [](TConditionBuilder& c) { c.DateRange("Trn_Dt", QDate(2024, 2, 15), QDate(2024, 3, 20)); },
             QStringLiteral("2,3")},
            {"codes from-to",
             [](TConditionBuilder& c) { c.CodeRange("Prs_Cd", QStringLiteral("Π2"), QStringLiteral("Π3")); },
             QStringLiteral("2,4")},
            {"codes to only", [](TConditionBuilder& c) { c.CodeRange("Prs_Cd", QString(), QStringLiteral(" Π1 ")); },
             QStringLiteral("1,3")},
            {"quote bound", [](TConditionBuilder& c) { c.EqualCode("Prs_Cd", QStringLiteral("Ο'Ν")); },
             QStringLiteral("3")},
            {"quote in a range",
             [](TConditionBuilder& c) { c.CodeRange("Prs_Cd", QStringLiteral("Ο'Ν"), QStringLiteral("Ο'Ν")); },
             QStringLiteral("3")},
            {"in", [](TConditionBuilder& c) { c.In("Prs_Cd", {QStringLiteral("Π1"), QStringLiteral("Ο'Ν")}); },
             QStringLiteral("1,3")},
            {"in nothing", [](TConditionBuilder& c) { c.In("Prs_Cd", {}); }, QStringLiteral("1,2,3,4")},
            {"in numbers", [](TConditionBuilder& c) { c.In("Trn_Id", {7, 9}); }, QStringLiteral("3,4")},
            {"in or empty", [](TConditionBuilder& c) { c.In("Trn_Id", {7}, true); }, QStringLiteral("1,2,3")},
            {"null or zero", [](TConditionBuilder& c) { c.NullOrZero("Trn_Id"); }, QStringLiteral("1,2")},
        };
        for (const TCase& k : cases) {
            TConditionBuilder c;
            k.build(c);
            // No literal quote may appear, so every value, including "Ο'Ν", must travel as a bound
            // parameter.
            QVERIFY2(!c.Sql(t.db()).contains(QLatin1Char('\'')), k.name);
            QVERIFY2(c.Sql(t.db()).count(QLatin1Char('?')) == c.Values().size(), k.name);
            const QString got = Selected(t.db(), c);
            QVERIFY2(got == k.ids, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(k.name), got)));
        }
    }

    void aliasAndFixedFields()
    {
        TTestDatabase t;
        AddRows(t.db());
        // The alias "c" prefixes every field the builder writes.
        TConditionBuilder c(QStringLiteral("c"));
        c.Equal("Company_cd", 1)
            .DateRange("Trn_Dt", QDate(2024, 2, 1), QDate())
            .EqualCode("Trn_Cd", QStringLiteral("ΚΕΙ"));
        QVERIFY(c.Sql(t.db()).startsWith(QStringLiteral("c.")));
        QCOMPARE(Selected(t.db(), c, QStringLiteral("c")), QStringLiteral("2"));
        // Only the equalities hold a field to one value.
        QCOMPARE(c.FixedFields(), (QStringList{QStringLiteral("Company_cd"), QStringLiteral("Trn_Cd")}));
        // There are three values: one for each equality and one for the lower date bound.
        QCOMPARE(c.Values().size(), 3);
    }

    void emptyWithoutTests()
    {
        TTestDatabase t;
        TConditionBuilder c;
        // An empty code, two null dates and an empty code range must each add no test at all.
        c.EqualCode("Prs_Cd", QString())
            .DateRange("Trn_Dt", QDate(), QDate())
            .CodeRange("Prs_Cd", QString(), QString());
        QVERIFY(c.IsEmpty());
        QVERIFY(c.Sql(t.db()).isEmpty());
        QVERIFY(c.Values().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestConditionBuilder)
#include "test_conditionbuilder.moc"
