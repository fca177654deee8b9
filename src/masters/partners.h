#pragma once

#include "core/nonecode.h"

#include <QDate>
#include <QList>
#include <QString>

namespace varelo {

class TEnhDatabase;
class TEnhDataSet;
class TEnhTable;

// Registry entry of the partners table; attachments of a partner are filed
// under its file name with the key "company;code" (e.g. "0;ΣΥΝ1").
constexpr int PartnersRegistryIndex = 10;

// Partners are shared by all companies and kept under this company code.
constexpr int PartnersCompany = 0;

// The partner that stands for "none"; no partner may be saved with it.
inline const QString& ReservedPartnerCode = NoneCode;

// One partner as the list prints it.
struct TPartnerRow {
    int company = PartnersCompany;
    QString code;
    QString name;
    QString taxNumber;
    QString taxOffice;
    int group = 0;
    QDate inDate;
};

// The partners (shareholders) whose contributions and withdrawals pass
// through the cash book.
class TPartners {
public:
    explicit TPartners(TEnhDatabase* db) : m_db(db) {}

    // Every partner in code order.
    QList<TPartnerRow> List() const;
    bool Exists(const QString& code, int company = PartnersCompany) const;

    // The key attachments of a partner are filed under: "company;code".
    static QString AttachmentKey(int company, const QString& code);
    int AttachmentCount(int company, const QString& code) const;

    // A partner named by cash rows or securities of any company is kept:
    // "Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις". The reserved
    // partner is never deleted.
    void CheckMayDelete(const QString& code) const;
    // Deletes the partner and its attached files in one transaction, after
    // CheckMayDelete.
    void DeletePartner(int company, const QString& code);

    // What the tax-number check shows: "Λανθασμένος Α.Φ.Μ." for a number that
    // fails the check; nothing for a valid or an empty one.
    static QString TaxNumberMessage(const QString& taxNumber);

    // Makes a partners table follow these rules: a new partner is dated today
    // under company 0; the reserved code is refused and a new (company, code)
    // must be free; deletion goes through DeletePartner.
    void InstallOn(TEnhTable* partners);

private:
    TEnhDatabase* m_db;
};

} // namespace varelo
