#include "companies.h"

#include "attachments.h"

#include "parameters.h"
#include "subsystemrules.h"

#include "users.h"

#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "data/field.h"

#include <QTimer>
#include <memory>

namespace varelo {

namespace {

// Clears the progress display however the work ends.
struct TProgressDone {
    const TProgress& progress;
    ~TProgressDone()
    {
        if (progress)
            progress(QString());
    }
};

} // namespace

TProgress& StatusLineHook()
{
    static TProgress hook;
    return hook;
}

QString TCompanies::Sql(const char* text) const
{
    return m_db->Expand(QString::fromUtf8(text));
}

bool TCompanies::Exists(int code) const
{
    return m_db->Scalar(Sql("SELECT count(*) FROM {COMPANIS} WHERE {CD} = ?"), {code}).toInt() > 0;
}

QString TCompanies::Name(int code) const
{
    return m_db->Scalar(Sql("SELECT {DESCR} FROM {COMPANIS} WHERE {CD} = ?"), {code}).toString();
}

QList<TCompanyRow> TCompanies::List() const
{
    QList<TCompanyRow> rows;
    QSqlQuery q = m_db->Exec(Sql("SELECT {CD}, {DESCR}, {IN_DATE} FROM {COMPANIS} ORDER BY {CD}"));
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), StoredDate(q.value(2))});
    return rows;
}

void TCompanies::CheckNewCode(int code) const
{
    if (code <= 0)
        throw VareloError(QStringLiteral("Ο Κωδικός Εταιρίας πρέπει να είναι θετικός αριθμός"));
    if (Exists(code))
        throw VareloError(QStringLiteral("Ο Κωδικός υπάρχει ήδη"));
}

void TCompanies::CreateCompany(int code, const QString& name, int copyParametersFrom)
{
    TTransaction tx(m_db);
    CheckNewCode(code);
    m_db->Exec(Sql("INSERT INTO {COMPANIS} ({CD}, {DESCR}, {IN_DATE}) VALUES (?, ?, ?)"),
               {code, name, QDate::currentDate()});
    CopyParameters(copyParametersFrom, code);
    tx.Commit();
}

int TCompanies::CopyParameters(int fromCompany, int toCompany)
{
    // Values in a select list need their type spelled out for PostgreSQL;
    // SQLite keeps dates as text, which a cast would spoil.
    const QString today = m_db->Engine() == TEngine::PostgreSQL ? QStringLiteral("CAST(? AS DATE)") : QStringLiteral("?");
    QSqlQuery q = m_db->Exec(Sql("INSERT INTO {PRMS} ({COMPANY_CD}, {CD}, {Dscr}, {PrmVal}, {IN_DATE}) "
                                 "SELECT CAST(? AS INTEGER), {CD}, {Dscr}, {PrmVal}, %1 FROM {PRMS} "
                                 "WHERE {COMPANY_CD} = ?")
                                 .arg(today),
                             {toCompany, QDate::currentDate(), fromCompany});
    return q.numRowsAffected();
}

bool TCompanies::HasMovements(int code) const
{
    // Each subsystem that keeps a company's books says whether it has rows.
    for (const TCompanyPurgeStep& step : CompanyPurgeSteps())
        if (step.hasRows && step.hasRows(m_db, code))
            return true;
    return false;
}

void TCompanies::CheckSupervisor() const
{
    // Wiping a company's books is no task for an ordinary user.
    TUsers(m_db, m_context).CheckMayChangeRights();
}

void TCompanies::CheckMayDelete(int code) const
{
    CheckSupervisor();
    if (code == InitialCompanyCode)
        throw VareloError(QStringLiteral("Δεν μπορεί να διαγραφεί η Αρχική Εταιρία"));
    if (code == m_context().companyCode)
        throw VareloError(QStringLiteral("Δεν μπορεί να διαγραφεί η τρέχουσα Εταιρία") + QLatin1Char('\n') +
                          QStringLiteral("Αλλάξτε Εταιρία και Δοκιμάστε ξανά"));
    if (HasMovements(code))
        throw VareloError(QStringLiteral("Υπάρχουν Καταχωρήσεις") + QLatin1Char('\n') +
                          QStringLiteral("Δοκιμάστε τη Διαγραφή Κινήσεων"));
}

void TCompanies::DeleteCompany(int code)
{
    CheckMayDelete(code);
    // Nobody else may be editing the company meanwhile.
    auto lock = m_db->LockRecord(QStringLiteral("COMPANIS"), {code});
    TTransaction tx(m_db);
    m_db->Exec(Sql("DELETE FROM {PRMS} WHERE {COMPANY_CD} = ?"), {code});
    m_db->Exec(Sql("DELETE FROM {COMPANIS} WHERE {CD} = ?"), {code});
    TAttachments(m_db).DeleteOf(CompaniesRegistryIndex, QString::number(code));
    tx.Commit();
}

void TCompanies::DeleteMovements(int code, const TProgress& progress)
{
    CheckSupervisor();
    if (code <= 0)
        throw VareloError(QStringLiteral("Λάθος Κωδικός Εταιρίας"));
    if (code == m_context().companyCode)
        throw VareloError(QStringLiteral("Δεν μπορούν να διαγραφούν οι κινήσεις της τρέχουσας Εταιρίας") +
                          QLatin1Char('\n') + QStringLiteral("Αλλάξτε Εταιρία και Δοκιμάστε ξανά"));
    TProgressDone done{progress};
    auto step = [&](const QString& text) {
        if (progress)
            progress(text);
    };
    TTransaction tx(m_db);
    // Each subsystem deletes its own rows of the company (and their attached
    // files), in the order the subsystems registered.
    for (const TCompanyPurgeStep& part : CompanyPurgeSteps()) {
        step(part.caption);
        if (part.purge)
            part.purge(m_db, code);
    }
    tx.Commit();
}

int TCompanies::AttachmentCount(int code) const
{
    return TAttachments(m_db).Count(CompaniesRegistryIndex, QString::number(code));
}

void TCompanies::InstallOn(TEnhTable* companies)
{
    // A new company's insert and the copy of the parameters are one
    // transaction, opened before the insert and committed after it. When the
    // insert itself fails, the transaction is rolled back at the next turn of
    // the event loop, or at the next attempt or cancel, whichever comes first.
    auto pending = std::make_shared<std::unique_ptr<TTransaction>>();
    TEnhDatabase* db = m_db;
    companies->OnNewRecord += [](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("IN_DATE"))->SetValue(QDate::currentDate());
    };
    const TContextSource context = m_context;
    companies->BeforePost += [db, pending, context](TEnhDataSet* ds) {
        pending->reset();
        if (ds->State() != TDataSetState::Insert)
            return;
        TField* code = ds->FieldByName(QStringLiteral("CD"));
        if (code->IsNull())
            throw VareloError(QStringLiteral("Ο Κωδικός Εταιρίας πρέπει να είναι θετικός αριθμός"));
        *pending = std::make_unique<TTransaction>(db);
        try {
            TCompanies(db, context).CheckNewCode(code->AsInteger());
        } catch (...) {
            pending->reset();
            throw;
        }
        QTimer::singleShot(0, ds, [pending] { pending->reset(); });
    };
    companies->AfterPost += [db, pending, context](TEnhDataSet* ds) {
        if (!*pending)
            return;
        try {
            TCompanies(db, context).CopyParameters(context().companyCode, ds->FieldByName(QStringLiteral("CD"))->AsInteger());
            (*pending)->Commit();
            pending->reset();
        } catch (...) {
            pending->reset();
            ds->Refresh();
            throw;
        }
    };
    companies->BeforeCancel += [pending](TEnhDataSet*) { pending->reset(); };
    // The whole deletion happens here; the table's own delete then finds the row gone.
    companies->BeforeDelete += [db, context](TEnhDataSet* ds) {
        TCompanies(db, context).DeleteCompany(ds->FieldByName(QStringLiteral("CD"))->AsInteger());
    };
}

bool MaySelectCompany(int openChildWindows)
{
    return openChildWindows <= 0;
}

QString SelectWorkingCompany(TEnhDatabase* db, int companyCode, int openChildWindows, TSessionContext& session)
{
    if (!MaySelectCompany(openChildWindows))
        throw VareloError(QStringLiteral("Κλείστε τα ανοιχτά παράθυρα και δοκιμάστε ξανά"));
    return SetWorkingCompany(db, companyCode, session);
}

QString SetWorkingCompany(TEnhDatabase* db, int companyCode, TSessionContext& session)
{
    const TCompanies companies(db, session);
    if (!companies.Exists(companyCode))
        throw VareloError(QStringLiteral("Η εγγραφή έχει διαγραφεί από άλλο χρήστη"));
    const QString name = companies.Name(companyCode);
    EnsureParameters(db, companyCode);
    session.SetCompany(companyCode, name);
    return QStringLiteral("%1 : %2").arg(companyCode).arg(name);
}

} // namespace varelo
