#pragma once

#include "sessioncontext.h"

#include <QList>
#include <QString>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// Right codes: 1-4 take something away from an ordinary user, 101-303 grant.
struct TRightInfo {
    int code;
    QString name;
};
const QList<TRightInfo>& RightsList();
QString RightName(int code);           // empty for an unknown code
int RightCode(const QString& name);    // 0 for a name not in the list

constexpr int MaxPasswordLength = 10;

// The stored form of a password: a salted slow one-way hash of the password in
// capitals (passwords compare without regard to case).
QString ProtectPassword(const QString& password);
bool PasswordMatches(const QString& stored, const QString& typed);
// "Ασυμφωνία στους κωδικούς ασφαλείας" when the two entries differ.
void CheckPasswordPair(const QString& password, const QString& confirmation);

struct TUserRow {
    int id = 0;
    QString login;
    QString name;
    bool supervisor = false;
};

// Login and users, on the users table of a database. The rights and the
// checks below are those of the context's user (by default the run's
// current user).
class TUsers {
public:
    explicit TUsers(TEnhDatabase* db, TContextSource context) : m_db(db), m_context(std::move(context)) {}

    bool Empty() const;
    // The user with that login name (any case) and password; "Λάθος στοιχεία" otherwise.
    TUserRow CheckLogin(const QString& login, const QString& password) const;
    // The first supervisor of an installation without users.
    TUserRow CreateFirstSupervisor(const QString& login, const QString& name, const QString& password);
    // What CreateFirstSupervisor refuses of its arguments, checked before
    // anything is made for it.
    static void CheckFirstSupervisor(const QString& login, const QString& password);
    bool FindUser(int id, TUserRow* row = nullptr) const;
    // Makes the user and company those of the session; its window choices
    // start again.
    static void LogIn(const TUserRow& user, int companyCode, const QString& companyName, TSessionContext& session);
    bool LoginExists(const QString& login, int exceptId = 0) const;

    // Rights of the context's user.
    bool HasRight(int code) const;
    // Refuses with the right's name, " : ", a line break and the standard text.
    void RequireRight(int code) const;

    // What the users window allows the context's user.
    void CheckMayInsertUser() const;
    // True when the supervisor box may be changed in the user dialog;
    // refuses an ordinary user changing someone else.
    bool CheckMayEditUser(int id) const;
    void CheckMayChangeRights() const;
    // What may be saved of a users row, whoever saves it. A new user: only a
    // supervisor adds one, with a login name not taken and a password (a user
    // without one could never log in). A changed user: an ordinary user
    // changes only himself and never the supervisor box; a supervisor never
    // changes his own box.
    void CheckSaveUser(const TUserRow& row, bool isNew, bool wasSupervisor, bool hasPassword) const;
    // Nobody deletes himself; only a supervisor deletes others.
    void CheckMayDeleteUser(int id) const;
    // Deletes a user and his rights rows, in one transaction.
    void DeleteUser(int id);

    // Makes a users table follow these rules on insert, edit, save and
    // delete, for the run's current user at the time of each change; a user
    // deleted through it takes his rights rows with him.
    void InstallOn(TEnhTable* users) const;

private:
    TUserRow CurrentUser() const;
    TEnhDatabase* m_db;
    TContextSource m_context;
};

} // namespace varelo
