/*
 * Checks a database against the program's schema when the program opens it, and converts it when
 * needed. RunFileCheck builds a plan from the stored and program schema versions, the catalogue
 * tables the database lacks and its structural differences. Any difference stops the work. A plan
 * needing conversion goes ahead only when the callback agrees and the user is a supervisor. The
 * reference data and payroll transaction types are then added. The text helpers build the Greek
 * messages shown at these points.
 */
#include "filecheck.h"

#include "core/globaldata.h"
#include "core/referencedata.h"
#include "data/enhdatabase.h"
#include "data/schema.h"
#include "data/tabledef.h"

#include <QDate>

namespace varelo {

TFileCheckPlan PlanFileCheck(TEnhDatabase* db)
{
    TFileCheckPlan plan;
    plan.storedVersion = StoredSchemaVersion(db);
    plan.programVersion = SchemaVersion();
    // Every catalogue table the database lacks is listed by name.
    for (const TTableDef& def : TCatalogue::Instance().Tables())
        if (!db->TableExists(def.name))
            plan.missingTables << def.name;
    plan.differences = SchemaDifferences(db, plan.storedVersion, true);
    return plan;
}

QString ConversionText(bool supervisor)
{
    QStringList lines{QStringLiteral("Τα αρχεία σας δεν είναι συμβατά με την παρούσα "),
                      QStringLiteral("έκδοση της εφαρμογής και απαιτείται μετατροπή"),
                      QStringLiteral("τους για να είναι διαθέσιμα.")};
    if (supervisor)
        lines << QStringLiteral("Μπορείτε να διακόψετε τώρα την εργασία της ")
              << QStringLiteral("μετατροπής των αρχείων γιά να πάρετε back up")
              << QStringLiteral("ή να συνεχίσετε με την μετατροπή.");
    else
        lines << QStringLiteral("Μόνο χρήστες με δικαιώματα Supervisor έχουν την ")
              << QStringLiteral("δυνατότητα μετατροπής των αρχείων σε νέα έκδοση.")
              << QStringLiteral("Η λειτουργία της εφαρμογής θα σταματήσει τώρα.");
    return lines.join(QLatin1Char('\n'));
}

QString StructureRefusedText(const QStringList& differences)
{
    return QStringLiteral("Η δομή των αρχείων δεν είναι αυτή που φτιάχνει η εφαρμογή:\n- %1\n"
                          "Η εφαρμογή δεν συνεχίζει με αυτά τα αρχεία.")
        .arg(differences.join(QStringLiteral("\n- ")));
}

QString ConversionFailedText(const QString& table, const QString& cause)
{
    QString description = table;
    QString file = table.toUpper() + QStringLiteral(".DB");
    // The registry entry is matched by file name, ignoring case; with no match the message keeps
    // the raw table name and the derived file name, e.g. table "prms" gives "prms - PRMS.DB".
    for (const TRegistryEntry& e : Global().Registry())
        if (e.fileName.compare(file, Qt::CaseInsensitive) == 0) {
            description = e.description.trimmed();
            file = e.fileName;
            break;
        }
    return QStringLiteral("Σφάλμα στο αρχείο %1 - %2.").arg(description, file) + QLatin1Char('\n') +
           QStringLiteral("Περιγραφή σφάλματος: \"%1\"").arg(cause);
}

void EnsurePayrollTypes(TEnhDatabase* db)
{
    TTransaction tx(db);
    const QDate today = QDate::currentDate();
    struct TType {
        const char* code;
        const char* description;
        const char* parameter;
        int company;
        const char* parameterText;
    };
    const TType types[] = {
        {"ΜΕ", "ΜΙΣΘΟΔΟΣΙΑ ΕΡΓΑΖΟΜΕΝΩΝ", "1", -3, "Είδος κίνησης μισθοδοσίας εργαζομένων"},
        {"ΜΜ", "ΜΙΣΘΟΔΟΣΙΑ ΜΗΧΑΝΗΜΑΤΩΝ", "1", -4, "Είδος κίνησης μισθοδοσίας μηχανημάτων"},
    };
    // Each type and its parameter row is inserted only when absent, so repeated runs add nothing.
    // The parameter's value is the type's code, which ties the parameter to its type.
    for (const TType& t : types) {
        const QString code = QString::fromUtf8(t.code);
        if (!db->Exists(QStringLiteral("SELECT 1 FROM {ACCTRNTB} WHERE {CD} = ?"), {code}))
            db->Exec(db->Expand(QStringLiteral("INSERT INTO {ACCTRNTB} ({CD}, {DESCR}, {SubSys}, {Prj}, {Prs}, {Partner}, "
                                               "{Cash}, {IN_DATE}, {ConsignmentCollection}) "
                                               "VALUES (?, ?, '2', 1, 0, 1, 1, ?, ?)")),
                     {code, QString::fromUtf8(t.description), today, false});
        if (!db->Exists(QStringLiteral("SELECT 1 FROM {PRMS} WHERE {COMPANY_CD} = ? AND {CD} = ?"),
                        {t.company, QString::fromUtf8(t.parameter)}))
            db->Exec(db->Expand(QStringLiteral("INSERT INTO {PRMS} ({COMPANY_CD}, {CD}, {Dscr}, {PrmVal}, {IN_DATE}) "
                                               "VALUES (?, ?, ?, ?, ?)")),
                     {t.company, QString::fromUtf8(t.parameter), QString::fromUtf8(t.parameterText), code, today});
    }
    tx.Commit();
}

bool RunFileCheck(TEnhDatabase* db, bool supervisor, const std::function<bool(bool)>& askConversion,
                  const std::function<void(const QString&)>& notice)
{
    if (notice)
        notice(QStringLiteral("Ελεγχος αρχείων"));
    const TFileCheckPlan plan = PlanFileCheck(db);
    // Differences are checked before any conversion prompt, so a database whose structure differs
    // is never upgraded.
    if (!plan.differences.isEmpty())
        throw VareloError(StructureRefusedText(plan.differences));
    if (plan.NeedsConversion()) {
        // A missing callback counts as a refusal. A non-supervisor gets false even if the callback
        // agrees, matching the text that says the program stops.
        const bool agreed = askConversion && askConversion(supervisor);
        if (!agreed || !supervisor)
            return false;
        if (notice)
            notice(QStringLiteral("Μετατροπή αρχείων"));
        try {
            UpgradeSchema(db);
        } catch (const TSchemaStepError& e) {
            throw VareloError(ConversionFailedText(e.table(), e.cause()));
        }
    }
    // Runs whether or not a conversion happened, after any upgrade, so the rows are written into
    // the current schema.
    EnsureReferenceData(db);
    EnsurePayrollTypes(db);
    return true;
}

} // namespace varelo
