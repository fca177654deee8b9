#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// The refusal of deleting a code that records still carry.
inline const QString CodeInUseMessage = QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις");

// VAT codes (VATACC): documents carry the code in Vat_perc and material
// lines in VatCategory; the application parameter (-1, "1") names the code
// new documents start with. A code any of them names is not deleted (the
// documents' checks are registered on "VATACC", key: the code).
class TVatCodes {
public:
    explicit TVatCodes(TEnhDatabase* db) : m_db(db) {}

    void CheckMayDelete(const QString& code) const;
    // Dated today when new; "Ο Κωδικός υπάρχει ήδη" for a taken code; the
    // deletion check.
    void InstallOn(TEnhTable* vat);

private:
    TEnhDatabase* m_db;
};

struct TPayWayRow {
    QString code, descr;
    QDate inDate;
    QVariant days;
};

// Payment ways (PAYWAY): offered in the documents for reference only; no
// record stores one, so any of them may be deleted.
class TPayWays {
public:
    explicit TPayWays(TEnhDatabase* db) : m_db(db) {}

    // Every payment way in code order.
    QList<TPayWayRow> List() const;
    // Dated today when new; "Ο Κωδικός υπάρχει ήδη" for a taken code.
    void InstallOn(TEnhTable* payWays);

private:
    TEnhDatabase* m_db;
};

struct TFormCodeRow {
    QString code, descr;
    QDate inDate;
};

// Form codes (K_ENTYP): the kind of paper document, carried by documents in
// INV_CD. "***" is reserved; a code documents carry is not deleted.
class TFormCodes {
public:
    explicit TFormCodes(TEnhDatabase* db) : m_db(db) {}

    static QString ReservedCode() { return QStringLiteral("***"); }

    // Every form code in code order.
    QList<TFormCodeRow> List() const;
    void CheckMayDelete(const QString& code) const;
    // Dated today when new; "Δεσμευμένος Κωδικός" for "***"; "Ο Κωδικός
    // Υπάρχει ήδη" for a taken code; the deletion check.
    void InstallOn(TEnhTable* forms);

private:
    TEnhDatabase* m_db;
};

} // namespace varelo
