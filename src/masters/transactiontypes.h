#pragma once

#include "core/sessioncontext.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// Usage query (AskUsage) whether a money record names the transaction type
// whose code is the argument.
inline const QString TransactionTypeInUseQuery = QStringLiteral("transaction type in use");

// One entry of a drop-down: the value stored and the text shown.
struct TValueEntry {
    QString code;
    QString text;
};

// The texts a transaction type's stored values stand for: the value lists of
// PRMHLP, the subsystems and the person categories, read once.
class TTypeTexts {
public:
    // "Χρέωση (-)" for 0, "Πίστωση (+)" for 1 (value list "0"); empty for none.
    QString Effect(const QVariant& value) const;
    // "Εισροές" for 1, "Εκροές" for 0; empty for none.
    QString BankEffect(const QVariant& value) const;
    QString Subsystem(const QString& code) const;
    QString Category(const QString& code) const;

    QList<TValueEntry> effects, subsystems;
    QHash<QString, QString> categories; // folded code -> description
};

// A transaction type as the list and the printout show it.
struct TTransactionTypeRow {
    QString code, descr;
    QString subSys, subSysDescr;
    QString category, categoryDescr;
    // Effects as their texts ("Χρέωση (-)", "Πίστωση (+)", "Εισροές", "Εκροές",
    // empty for none).
    QString prs, prj, partner, cash, banks;
    QDate inDate;
};

// Transaction types (ACCTRNTB): the entry window that offers a type and the
// side of each ledger its amount falls on.
// - A type is in use while any money record names it: a document or payment
//   (PRSTRN), a cash row (CASHTRN), a security (CHKS) or a bank movement
//   (BANKS1TRN), of any company.
// - A type in use is not deleted and its code is not changed. Editing it
//   follows the company parameter "1" of the context's company: "1" refuses,
//   any other value warns through OnInformation and lets the edit go on, a
//   missing one refuses with "Πρόβλημα Στην Παράμετρο 1".
// - Subsystem "5" (material documents) never collects delivery notes.
class TTransactionTypes {
public:
    explicit TTransactionTypes(TEnhDatabase* db, TContextSource context)
        : m_db(db), m_context(std::move(context))
    {
    }

    // The entries of a PRMHLP value list in code order.
    QList<TValueEntry> ValueList(const QString& category) const;
    // The subsystems (SYSTEMS) in code order.
    QList<TValueEntry> Subsystems() const;
    // The bank effect is a list of its own: "Εισροές" (1), "Εκροές" (0).
    static QList<TValueEntry> BankEffects();
    TTypeTexts Texts() const;

    bool Exists(const QString& code) const;
    bool InUse(const QString& code) const;

    // The refusals; the first that applies is raised.
    void CheckMayEdit(const QString& code) const;
    void CheckCodeChange(const QString& oldCode, const QString& newCode) const;
    void CheckMayDelete(const QString& code) const;

    // Every type, ordered by subsystem description, then code.
    QList<TTransactionTypeRow> List() const;

    // Shows the warning that an edit of a type in use goes on (an information
    // box in the window).
    std::function<void(const QString&)> OnInformation;

    // Makes a transaction-types table follow these rules: a new row is dated
    // today and collects no delivery notes; a new code must be free; the
    // in-use checks on edit, post and delete; the subsystem rule. The rules
    // object must outlive the table's use.
    void InstallOn(TEnhTable* types);

    // Whether a type of that subsystem may collect delivery notes.
    static bool MayCollect(const QString& subSys);

private:
    TEnhDatabase* m_db;
    TContextSource m_context;
};

} // namespace varelo
