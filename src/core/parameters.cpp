/*
 * Reads, checks, writes and creates the rows of the parameters table. Missing rows are added by
 * conflict-tolerant inserts inside one transaction: application defaults go under their negative
 * group codes, company defaults under the company given. SetParameterValue runs three steps in
 * turn: the supervisor check, then the value rule, then an update that must hit an existing row.
 * The Require functions and ApplyReportLineColour read single values through ParameterValue.
 */
#include "parameters.h"

#include "colors.h"
#include "formats.h"
#include "nonecode.h"
#include "users.h"

#include "data/enhdatabase.h"
#include "data/vareloerror.h"

#include <QDate>
#include <QSqlQuery>

namespace varelo {

namespace {

// Every braced statement of this file goes through the database's Expand; the text is read as
// UTF-8.
QString Sql(TEnhDatabase* db, const char* text)
{
    return db->Expand(QString::fromUtf8(text));
}

// True when the table has at least one row whose CD equals the code; only the code is bound, while
// the table and column names pass through Ident.
bool CodeExists(TEnhDatabase* db, const char* table, const QString& code)
{
    const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                            .arg(db->Ident(QString::fromLatin1(table)), db->Ident(QStringLiteral("CD")));
    return db->Scalar(sql, {code}).toInt() > 0;
}

// A colour as the colour dialog stores it: 0x00BBGGRR, or a system colour
// 0x80000000 + index (a negative number).
bool IsStoredColour(const QString& value)
{
    bool ok = false;
    // Empty text, or text that is not an integer once trimmed, is refused.
    const qlonglong v = value.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    // The base is 0x80000000 read as a signed 32-bit value, followed by 30 indexes: "-2147483626"
    // is base + 22 and passes, while 16777216 (0x1000000) is outside both ranges.
    constexpr qlonglong systemBase = -2147483648LL;
    return (v >= 0 && v <= 0xFFFFFF) || (v >= systemBase && v <= systemBase + 30);
}

int InsertMissing(TEnhDatabase* db, int companyCode, const QString& cd, const QString& description,
                  const QString& value)
{
    // Another workstation may create the same row meanwhile: the key decides.
    QSqlQuery q = db->Exec(Sql(db, "INSERT INTO {PRMS} ({COMPANY_CD}, {CD}, {Dscr}, {PrmVal}, {IN_DATE}) "
                                   "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                           {companyCode, cd, description, value, QDate::currentDate()});
    // Returns 1 when the row was created and 0 when the key already held one, so callers can sum
    // the results.
    return q.numRowsAffected() > 0 ? 1 : 0;
}

QString FirstVatCode(TEnhDatabase* db)
{
    QSqlQuery q = db->Exec(Sql(db, "SELECT {CD} FROM {VATACC} ORDER BY {CD} LIMIT 1"));
    // Empty when the VAT table has no rows; otherwise the first code in the table's sort order.
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace

const QList<TParameterDefault>& ApplicationParameterDefaults()
{
    // Built on the first call; the VAT row's empty value is replaced by EnsureParameters with the
    // first VAT code.
    static const QList<TParameterDefault> rows = {
        {Param::VatCode, Param::AppCode, QStringLiteral("Προεπιλεγμένος κωδικός Φ.Π.Α."), QString()},
        {Param::EmployeePayType, Param::AppCode, QStringLiteral("Είδος κίνησης μισθοδοσίας εργαζομένων"),
         QStringLiteral("ΜΕ")},
        {Param::MachinePayType, Param::AppCode, QStringLiteral("Είδος κίνησης μισθοδοσίας μηχανημάτων"),
         QStringLiteral("ΜΜ")},
        {Param::ReportLineColour, Param::AppCode, QStringLiteral("Χρώμα γραμμής στις εκτυπώσεις των λεπτομεριών"),
         QStringLiteral("-2147483626")}, // the system colour of light 3-D edges
        {Param::Withholding, Param::AppCode, QStringLiteral("Προτεινόμενο ποσοστό παρακράτησης"), QStringLiteral("3")},
    };
    return rows;
}

const QList<TParameterDefault>& CompanyParameterDefaults()
{
    // The 0 is never written: EnsureParameters inserts these rows under the company it is given.
    static const QList<TParameterDefault> rows = {
        {0, Param::LockUsedTypes, QStringLiteral("Κλείδωμα ειδών κίνησης με κινήσεις (0/1)"), QStringLiteral("0")},
        {0, Param::DefaultProject, QStringLiteral("Προεπιλεγμένος κωδικός έργου"), NoneCode},
    };
    return rows;
}

void CheckParameterValue(TEnhDatabase* db, int companyCode, const QString& cd, const QString& value)
{
    const QString v = value.trimmed();
    if (companyCode < 0) {
        // An application group has only the AppCode row, so any other code under a negative
        // company passes unchecked.
        if (cd.trimmed() != Param::AppCode)
            return;
        switch (companyCode) {
        case Param::VatCode:
            // The length limits (two characters here, three for the payroll types) are tested
            // before the lookup, so an over-long value is refused without a query.
            if (v.isEmpty() || v.size() > 2 || !CodeExists(db, "VATACC", v))
                throw VareloError(QStringLiteral("Λάθος Κωδικός Φ.Π.Α."));
            return;
        case Param::EmployeePayType:
        case Param::MachinePayType:
            if (v.isEmpty() || v.size() > 3 || !CodeExists(db, "ACCTRNTB", v))
                throw VareloError(QStringLiteral("Λάθος Κωδικός"));
            return;
        case Param::ReportLineColour:
            if (!IsStoredColour(v))
                throw VareloError(QStringLiteral("Λάθος Στη Μορφη της τιμής"));
            return;
        case Param::Withholding: {
            bool ok = false;
            // Only whether ParseFloat accepts the text matters; the parsed number is discarded.
            ParseFloat(v, &ok);
            if (!ok)
                throw VareloError(QStringLiteral("Λάθος Στη Μορφη της τιμής"));
            return;
        }
        // Other negative groups take any value.
        default:
            return;
        }
    }
    const QString code = cd.trimmed();
    // Company codes other than these two take any value.
    if (code == Param::LockUsedTypes) {
        if (v != QLatin1String("0") && v != QLatin1String("1"))
            throw VareloError(QStringLiteral("Συμπληρώστε 0 ή 1"));
    } else if (code == Param::DefaultProject) {
        if (v.isEmpty())
            throw VareloError(QStringLiteral("Συμπληρώστε Κωδικό Εργου"));
        // NoneCode is accepted without a lookup; any other code must fit six characters and exist
        // in PRJS.
        if (v != NoneCode && (v.size() > 6 || !CodeExists(db, "PRJS", v)))
            throw VareloError(QStringLiteral("Λάθος Κωδικός Εργου"));
    }
}

bool MayChangeParameters(TEnhDatabase* db, const TSessionContext& context)
{
    TUserRow me;
    // A user FindUser cannot find counts as no supervisor; the session's own supervisor flag is
    // not consulted.
    return TUsers(db, context).FindUser(context.userId, &me) && me.supervisor;
}

void RequireParametersSupervisor(TEnhDatabase* db, const TSessionContext& context)
{
    if (!MayChangeParameters(db, context))
        throw VareloError(QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία"));
}

void SetParameterValue(TEnhDatabase* db, int companyCode, const QString& cd, const QString& value,
                       const TSessionContext& context)
{
    // The rights check runs first, so a non-supervisor gets the rights message whatever the value;
    // the untrimmed value is stored, although the checks trim it.
    RequireParametersSupervisor(db, context);
    CheckParameterValue(db, companyCode, cd, value);
    QSqlQuery q = db->Exec(Sql(db, "UPDATE {PRMS} SET {PrmVal} = ? WHERE {COMPANY_CD} = ? AND {CD} = ?"),
                           {value, companyCode, cd});
    // No affected row means no row has this key, which is reported as deleted by another user.
    if (q.numRowsAffected() <= 0)
        throw VareloError(QStringLiteral("Η εγγραφή έχει διαγραφεί από άλλο χρήστη"));
}

int EnsureParameters(TEnhDatabase* db, int companyCode)
{
    // Commit is reached only if no statement below throws.
    TTransaction tx(db);
    int created = 0;
    // Read once, so the inserted VAT row and the later fill use the same code.
    const QString vat = FirstVatCode(db);
    for (const TParameterDefault& p : ApplicationParameterDefaults())
        created += InsertMissing(db, p.companyCode, p.cd, p.description,
                                 p.companyCode == Param::VatCode ? vat : p.value);
    // A VAT row made before there were VAT codes takes the first one now.
    if (!vat.isEmpty())
        db->Exec(Sql(db, "UPDATE {PRMS} SET {PrmVal} = ? WHERE {COMPANY_CD} = ? AND {CD} = ? "
                         "AND ({PrmVal} IS NULL OR {PrmVal} = '')"),
                 {vat, Param::VatCode, Param::AppCode});
    // Company defaults go under companyCode: company 7 gets (7, "1") = "0" and (7, "2") =
    // NoneCode.
    for (const TParameterDefault& p : CompanyParameterDefaults())
        created += InsertMissing(db, companyCode, p.cd, p.description, p.value);
    tx.Commit();
    return created;
}

int EnsureParametersForAllCompanies(TEnhDatabase* db)
{
    QList<int> codes;
    QSqlQuery q = db->Exec(Sql(db, "SELECT {CD} FROM {COMPANIS} ORDER BY {CD}"));
    while (q.next())
        codes << q.value(0).toInt();
    // The codes are collected and the query finished before any writing, so this result set is not
    // open while EnsureParameters runs its statements.
    q.finish();
    TTransaction tx(db);
    int created = 0;
    for (int code : codes)
        created += EnsureParameters(db, code);
    tx.Commit();
    return created;
}

std::optional<QString> ParameterValue(TEnhDatabase* db, int companyCode, const QString& cd)
{
    QSqlQuery q =
        db->Exec(Sql(db, "SELECT {PrmVal} FROM {PRMS} WHERE {COMPANY_CD} = ? AND {CD} = ?"), {companyCode, cd});
    if (!q.next())
        return std::nullopt;
    // An existing row with a NULL value comes back as an empty string, not nullopt.
    return q.value(0).toString();
}

QString RequireCompanyParameter(TEnhDatabase* db, int companyCode, const QString& cd)
{
    const std::optional<QString> v = ParameterValue(db, companyCode, cd);
    // A value of only blanks counts as empty; the value returned is trimmed.
    if (!v || v->trimmed().isEmpty())
        throw VareloError(QStringLiteral("Πρόβλημα Στην Παράμετρο ") + cd.trimmed());
    return v->trimmed();
}

QString RequireApplicationParameter(TEnhDatabase* db, int group)
{
    const std::optional<QString> v = ParameterValue(db, group, Param::AppCode);
    if (!v || v->trimmed().isEmpty())
        throw VareloError(QStringLiteral("Πρόβλημα Στην Γενική Παράμετρο %1").arg(-group));
    return v->trimmed();
}

QRgb ApplyReportLineColour(TEnhDatabase* db, TSessionContext& session)
{
    QRgb colour = qRgb(0, 0, 0);
    // When the row is missing, black stays; otherwise the stored text goes to ColourFromStored
    // together with black.
    if (const std::optional<QString> v = ParameterValue(db, Param::ReportLineColour, Param::AppCode))
        colour = ColourFromStored(*v, colour);
    // The session is written even when the row is missing, which resets any earlier colour to
    // black.
    session.reportLineColour = colour;
    return colour;
}

} // namespace varelo
