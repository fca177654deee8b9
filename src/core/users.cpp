/*
 * Holds the user and rights rules behind login, the users window and the rights checks, all on the
 * FUSERS and FRIGHTS tables. Passwords are upper-cased and hashed with libsodium's crypto_pwhash,
 * so they compare without regard to case. TUsers checks are based on the context's current user,
 * which is looked up again on every call. InstallOn copies those checks into hooks on a users
 * table so they run on every insert, edit, post and delete.
 */
#include "users.h"


#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"

#include <sodium.h>

namespace varelo {

namespace {

// The braced table and field names in the text are resolved by the database's Expand.
QString Sql(TEnhDatabase* db, const char* text)
{
    return db->Expand(QString::fromUtf8(text));
}

void EnsureSodium()
{
    // The static is initialised once, on the first call. If sodium_init failed, every later call
    // throws, without trying again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw VareloError(QStringLiteral("Η βιβλιοθήκη κρυπτογράφησης δεν ξεκίνησε"));
}

TUserRow RowFrom(QSqlQuery& q)
{
    // Expects id, login, name and supervisor in columns 0 to 3; any later columns, such as
    // CheckLogin's password, are ignored.
    return TUserRow{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toBool()};
}

} // namespace

const QList<TRightInfo>& RightsList()
{
    // The order of this list is the order of the rights grid's pick list.
    static const QList<TRightInfo> list = {
        {1, QStringLiteral("Χρήστης περιορισμένων δυνατοτήτων")},
        {2, QStringLiteral("Χωρίς διαχείριση κινήσεων")},
        {3, QStringLiteral("Χωρίς διαχείριση μισθοδοσίας")},
        {4, QStringLiteral("Χωρίς διαχείριση στατιστικών")},
        {101, QStringLiteral("Εισαγωγή Παραστατικού")},
        {102, QStringLiteral("Μεταβολή Παραστατικού")},
        {103, QStringLiteral("Διαγραφή Παραστατικού")},
        {201, QStringLiteral("Εισαγωγή Πληρωμής")},
        {202, QStringLiteral("Μεταβολή Πληρωμής")},
        {203, QStringLiteral("Διαγραφή Πληρωμής")},
        {301, QStringLiteral("Εισαγωγή κίνησης Ταμείου")},
        {302, QStringLiteral("Μεταβολή κίνησης Ταμείου")},
        {303, QStringLiteral("Διαγραφή κίνησης Ταμείου")},
    };
    return list;
}

QString RightName(int code)
{
    for (const TRightInfo& r : RightsList())
        if (r.code == code)
            return r.name;
    return {};
}

int RightCode(const QString& name)
{
    for (const TRightInfo& r : RightsList())
        if (r.name == name)
            return r.code;
    return 0;
}

QString ProtectPassword(const QString& password)
{
    // The length counts the QString's characters before upper-casing, up to MaxPasswordLength
    // (10).
    if (password.size() > MaxPasswordLength)
        throw VareloError(QStringLiteral("Ο κωδικός ασφαλείας έχει έως %1 χαρακτήρες").arg(MaxPasswordLength));
    EnsureSodium();
    // Upper-casing before hashing lets "Abc" and "ABC" match later in PasswordMatches.
    const QByteArray plain = password.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // crypto_pwhash_str salts the hash itself and writes a NUL-terminated ASCII string, which is
    // why Latin-1 conversion is enough. Its only failure here is running out of memory.
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw VareloError(QStringLiteral("Δεν υπάρχει αρκετή μνήμη για την προστασία του κωδικού"));
    return QString::fromLatin1(out);
}

bool PasswordMatches(const QString& stored, const QString& typed)
{
    // An empty stored value never matches any typed password, and the hashing library is not
    // started for it.
    if (stored.isEmpty())
        return false;
    EnsureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray plain = typed.toUpper().toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(), quint64(plain.size())) == 0;
}

void CheckPasswordPair(const QString& password, const QString& confirmation)
{
    if (password != confirmation)
        throw VareloError(QStringLiteral("Ασυμφωνία στους κωδικούς ασφαλείας"));
}

bool TUsers::Empty() const
{
    return m_db->Scalar(Sql(m_db, "SELECT count(*) FROM {FUSERS}")).toInt() == 0;
}

TUserRow TUsers::CheckLogin(const QString& login, const QString& password) const
{
    QSqlQuery q = m_db->Exec(
        Sql(m_db, "SELECT {UsrId}, {UsrLogName}, {UsrName}, {UsrSupervisor}, {UsrPassword} FROM {FUSERS} WHERE {UsrLogName} = ?"),
        {login.trimmed()});
    // An unknown login and a wrong password give the same error text.
    if (!q.next() || !PasswordMatches(q.value(4).toString(), password))
        throw VareloError(QStringLiteral("Λάθος στοιχεία"));
    return RowFrom(q);
}

void TUsers::CheckFirstSupervisor(const QString& login, const QString& password)
{
    if (login.trimmed().isEmpty())
        throw VareloError(QStringLiteral("Το πεδίο 'Κωδικός χρήστη' πρέπει να έχει τιμή"));
    if (login.trimmed().size() > 10)
        throw VareloError(QStringLiteral("Ο κωδικός χρήστη έχει έως 10 χαρακτήρες"));
    if (password.isEmpty())
        throw VareloError(QStringLiteral("Το πεδίο 'Κωδικός ασφαλείας' πρέπει να έχει τιμή"));
}

TUserRow TUsers::CreateFirstSupervisor(const QString& login, const QString& name, const QString& password)
{
    CheckFirstSupervisor(login, password);
    // The slow hash is computed before the transaction opens, so the transaction is not held open
    // during hashing.
    const QString hash = ProtectPassword(password);
    TTransaction tx(m_db);
    // Checked inside the transaction, so two first-time setups cannot both insert a supervisor.
    // Throwing here leaves without Commit.
    if (!Empty())
        throw VareloError(QStringLiteral("Υπάρχουν ήδη χρήστες της εφαρμογής"));
    QSqlQuery q = m_db->Exec(Sql(m_db, "INSERT INTO {FUSERS} ({UsrLogName}, {UsrName}, {UsrPassword}, {UsrSupervisor}) "
                                       "VALUES (?, ?, ?, ?) RETURNING {UsrId}"),
                             {login.trimmed(), name.trimmed(), hash, true});
    // If RETURNING yields no row, the returned id is 0.
    TUserRow row{q.next() ? q.value(0).toInt() : 0, login.trimmed(), name.trimmed(), true};
    // The query's result is finished before Commit.
    q.finish();
    tx.Commit();
    return row;
}

bool TUsers::FindUser(int id, TUserRow* row) const
{
    QSqlQuery q = m_db->Exec(
        Sql(m_db, "SELECT {UsrId}, {UsrLogName}, {UsrName}, {UsrSupervisor} FROM {FUSERS} WHERE {UsrId} = ?"), {id});
    if (!q.next())
        return false;
    if (row)
        *row = RowFrom(q);
    return true;
}

void TUsers::LogIn(const TUserRow& user, int companyCode, const QString& companyName, TSessionContext& session)
{
    session.LogIn(user.id, user.supervisor, companyCode, companyName);
}

bool TUsers::LoginExists(const QString& login, int exceptId) const
{
    // With exceptId 0 every row with that login counts, which is the case for a new user.
    return m_db->Scalar(Sql(m_db, "SELECT count(*) FROM {FUSERS} WHERE {UsrLogName} = ? AND {UsrId} <> ?"),
                        {login.trimmed(), exceptId})
               .toInt() > 0;
}

TUserRow TUsers::CurrentUser() const
{
    TUserRow row;
    if (!FindUser(m_context().userId, &row))
        throw VareloError(
            QStringLiteral("Δεν βρέθηκε ο τρέχων χρήστης της εφαρμογής. Η εργασία δεν μπορεί να εκτελεστεί"));
    return row;
}

bool TUsers::HasRight(int code) const
{
    // A supervisor has every right, whatever the code and whatever the FRIGHTS rows say.
    if (CurrentUser().supervisor)
        return true;
    return m_db->Scalar(Sql(m_db, "SELECT count(*) FROM {FRIGHTS} WHERE {UsrId} = ? AND {RegId} = ?"),
                        {m_context().userId, code})
               .toInt() > 0;
}

void TUsers::RequireRight(int code) const
{
    if (!HasRight(code))
        throw VareloError(RightName(code) + QStringLiteral(" : \nΔεν υπάρχουν δικαιώματα εκτέλεσης της εργασίας"));
}

void TUsers::CheckMayInsertUser() const
{
    if (!CurrentUser().supervisor)
        throw VareloError(QStringLiteral("Δεν υπάρχουν δικαιώματα εισαγωγής χρηστών"));
}

bool TUsers::CheckMayEditUser(int id) const
{
    const TUserRow me = CurrentUser();
    // This runs before the supervisor test, so an ordinary user may open his own row, but with the
    // box off.
    if (id == me.id)
        return false; // nobody makes himself a supervisor
    if (!me.supervisor)
        throw VareloError(QStringLiteral("Δεν υπάρχουν δικαιώματα μεταβολής χρηστών"));
    return true;
}

void TUsers::CheckMayChangeRights() const
{
    if (!CurrentUser().supervisor)
        throw VareloError(QStringLiteral("Μόνο χρήστες με δικαιώματα supervisor μπορούν να εκτελέσουν την εργασία"));
}

void TUsers::CheckSaveUser(const TUserRow& row, bool isNew, bool wasSupervisor, bool hasPassword) const
{
    const TUserRow me = CurrentUser();
    if (isNew) {
        if (!me.supervisor)
            throw VareloError(QStringLiteral("Δεν υπάρχουν δικαιώματα εισαγωγής χρηστών"));
        if (LoginExists(row.login))
            throw VareloError(QStringLiteral("Ο χρήστης ") + row.login.trimmed() + QStringLiteral(" υπάρχει ήδη"));
        if (!hasPassword)
            throw VareloError(QStringLiteral("Ο χρήστης πρέπει να έχει κωδικό ασφαλείας"));
        return;
    }
    // Example: an ordinary user with id 5 saving row 5 with an unchanged box passes. Saving row 7,
    // or changing his own box, throws.
    if (!me.supervisor && (row.id != me.id || row.supervisor != wasSupervisor))
        throw VareloError(QStringLiteral("Δεν υπάρχουν δικαιώματα μεταβολής χρηστών"));
    if (row.id == me.id && row.supervisor != wasSupervisor)
        throw VareloError(QStringLiteral("Δεν επιτρέπεται η μεταβολή του supervisor στον τρέχοντα χρήστη"));
    if (LoginExists(row.login, row.id))
        throw VareloError(QStringLiteral("Ο χρήστης ") + row.login.trimmed() + QStringLiteral(" υπάρχει ήδη"));
}

void TUsers::CheckMayDeleteUser(int id) const
{
    const TUserRow me = CurrentUser();
    if (id == me.id)
        throw VareloError(QStringLiteral("Δεν επιτρέπεται η διαγραφή του τρέχοντος χρήστη"));
    if (!me.supervisor)
        throw VareloError(QStringLiteral("Δεν υπάρχουν δικαιώματα διαγραφής χρηστών"));
}

void TUsers::DeleteUser(int id)
{
    CheckMayDeleteUser(id);
    TTransaction tx(m_db);
    m_db->Exec(Sql(m_db, "DELETE FROM {FRIGHTS} WHERE {UsrId} = ?"), {id});
    m_db->Exec(Sql(m_db, "DELETE FROM {FUSERS} WHERE {UsrId} = ?"), {id});
    tx.Commit();
}

void TUsers::InstallOn(TEnhTable* users) const
{
    TEnhDatabase* db = m_db;
    // The hooks hold a copy of the rules, so they stay valid after this object is gone.
    const TUsers rules = *this; // the hooks answer for this object's context
    auto idOf = [](TEnhDataSet* ds) { return ds->FieldByName(QStringLiteral("UsrId"))->AsInteger(); };
    users->BeforeInsert += [rules](TEnhDataSet*) { rules.CheckMayInsertUser(); };
    users->BeforeEdit += [rules, idOf](TEnhDataSet* ds) { rules.CheckMayEditUser(idOf(ds)); };
    users->BeforePost += [rules, idOf](TEnhDataSet* ds) {
        const bool isNew = ds->State() == TDataSetState::Insert;
        const TField* box = ds->FieldByName(QStringLiteral("UsrSupervisor"));
        const bool wasSupervisor = !isNew && ds->OldValues().value(box->Index()).toBool();
        const TUserRow row{idOf(ds), ds->FieldByName(QStringLiteral("UsrLogName"))->AsString(),
                           ds->FieldByName(QStringLiteral("UsrName"))->AsString(), box->AsBoolean()};
        const bool hasPassword = !ds->FieldByName(QStringLiteral("UsrPassword"))->AsString().isEmpty();
        rules.CheckSaveUser(row, isNew, wasSupervisor, hasPassword);
    };
    // The rights rows of a user deleted through the table go after him.
    auto deleted = std::make_shared<int>(0);
    users->BeforeDelete += [rules, idOf, deleted](TEnhDataSet* ds) {
        *deleted = idOf(ds);
        rules.CheckMayDeleteUser(*deleted);
    };
    // The rights rows are deleted only after the users row has gone.
    users->AfterDelete += [db, deleted](TEnhDataSet*) {
        db->Exec(Sql(db, "DELETE FROM {FRIGHTS} WHERE {UsrId} = ?"), {*deleted});
    };
}

} // namespace varelo
