#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// One person category with its role flags.
struct TCategoryRow {
    QString code;
    QString descr;
    bool customer = false;
    bool supplier = false;
    bool partner = false;
    bool worker = false;
    bool pieceWorker = false;
    QDate inDate;

    // The roles as one text: "Πελάτης, Προμηθευτής, Υπάλληλος/Εργάτης,
    // Φατουρατζής-συνεργείο", the roles not held left out. Partner is not shown.
    QString RolesText() const;
};

// Person categories: the role flags decide in which lists a person is offered
// (employees, piece-work crews) and which persons a transaction type is for.
class TCategories {
public:
    explicit TCategories(TEnhDatabase* db) : m_db(db) {}

    bool Exists(const QString& code) const;
    // Every category in code order.
    QList<TCategoryRow> List() const;
    // How many persons belong to the category.
    int PersonCount(const QString& code) const;

    // A code a new category may take: "Ο Κωδικός υπάρχει ήδη" when taken
    // (codes compare without regard to case).
    void CheckNewCode(const QString& code) const;
    // A category still used by persons is kept: removing it would drop them
    // from the employee and crew lists.
    void CheckMayDelete(const QString& code) const;

    // Makes a categories table follow these rules: a new row is dated today
    // with the customer, supplier and worker flags off; a new code must be
    // free; a category in use is not deleted.
    void InstallOn(TEnhTable* categories);

private:
    TEnhDatabase* m_db;
};

} // namespace varelo
