#include "moneyrules.h"

#include "core/attachments.h"
#include "core/subsystemrules.h"

#include "data/enhdatabase.h"
#include "data/vareloerror.h"

namespace varelo {

namespace {

// Registry entries of the tables whose rows carry attached files.
constexpr int CashRegistryIndex = 3;
constexpr int ChequesRegistryIndex = 4;
constexpr int DocumentsRegistryIndex = 17;
constexpr int BankMovesRegistryIndex = 22;

const QString InUseMessage = QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις");

// Documents are numbered across companies; a number that another company's
// row carries too (imported data) keeps its lines and attachments.
const char* const DocumentsOnlyOfCompany =
    "FROM {PRSTRN} p WHERE p.{COMPANY_CD} = ? AND NOT EXISTS "
    "(SELECT 1 FROM {PRSTRN} o WHERE o.{Trn_Id} = p.{Trn_Id} AND o.{COMPANY_CD} <> ?)";

bool Has(TEnhDatabase* db, const char* sql, const QVariantList& params)
{
    return db->Exists(QString::fromUtf8(sql), params);
}

void PurgeDocuments(TEnhDatabase* db, int code)
{
    TAttachments(db).DeleteWhereKeyIn(DocumentsRegistryIndex,
                                      QStringLiteral("SELECT CAST(p.{Trn_Id} AS VARCHAR(64)) ") +
                                          QString::fromUtf8(DocumentsOnlyOfCompany),
                                      {code, code});
    db->Exec(db->Expand(QStringLiteral("DELETE FROM {INV} WHERE {TrnId} IN (SELECT p.{Trn_Id} %1)")
                            .arg(QString::fromUtf8(DocumentsOnlyOfCompany))),
             {code, code});
    db->Exec(db->Expand(QStringLiteral("DELETE FROM {PRSTRN} WHERE {COMPANY_CD} = ?")), {code});
}

// The rows of a table that names the company in companyField, with their files.
void PurgeRows(TEnhDatabase* db, int code, const QString& table, const QString& companyField, int registryIndex)
{
    TAttachments(db).DeleteWhereKeyIn(
        registryIndex,
        QStringLiteral("SELECT CAST({Id} AS VARCHAR(64)) FROM {%1} WHERE {%2} = ?").arg(table, companyField), {code});
    db->Exec(db->Expand(QStringLiteral("DELETE FROM {%1} WHERE {%2} = ?").arg(table, companyField)), {code});
}

} // namespace

void RegisterMoneyRules()
{
    RegisterInUseCheck(QStringLiteral("PERSONS"), QStringLiteral("documents"), [](TEnhDatabase* db, const QVariant& code) {
        // Documents of any company of the installation, not only the current one.
        if (Has(db, "SELECT 1 FROM {PRSTRN} p JOIN {COMPANIS} c ON c.{CD} = p.{COMPANY_CD} WHERE p.{Prs_CD} = ?",
                {code}))
            throw VareloError(InUseMessage);
    });
    RegisterInUseCheck(QStringLiteral("PRJS"), QStringLiteral("documents"), [](TEnhDatabase* db, const QVariant& code) {
        if (Has(db, "SELECT 1 FROM {PRSTRN} WHERE {Prj_cd} = ?", {code}))
            throw VareloError(InUseMessage);
    });
    RegisterInUseCheck(QStringLiteral("CSTCNTR"), QStringLiteral("documents"), [](TEnhDatabase* db, const QVariant& code) {
        if (Has(db, "SELECT 1 FROM {PRSTRN} WHERE {CstCntr_Cd} = ?", {code}))
            throw VareloError(InUseMessage);
    });
    // Partners are shared by every company: rows of any company count.
    RegisterInUseCheck(QStringLiteral("PARTNERS"), QStringLiteral("cash and securities"),
                       [](TEnhDatabase* db, const QVariant& code) {
                           if (Has(db, "SELECT 1 FROM {CASHTRN} WHERE {Partn_Cd} = ?", {code}) ||
                               Has(db, "SELECT 1 FROM {CHKS} WHERE {Partn_Cd} = ?", {code}))
                               throw VareloError(InUseMessage);
                       });

    RegisterCompanyPurgeStep(
        QStringLiteral("documents"),
        {QStringLiteral("Διαγραφή Κινήσεων Προσώπων"),
         [](TEnhDatabase* db, int code) { return Has(db, "SELECT 1 FROM {PRSTRN} WHERE {COMPANY_CD} = ?", {code}); },
         PurgeDocuments});
    RegisterCompanyPurgeStep(
        QStringLiteral("cash"),
        {QStringLiteral("Διαγραφή Κινήσεων Ταμείου"),
         [](TEnhDatabase* db, int code) { return Has(db, "SELECT 1 FROM {CASHTRN} WHERE {Company_cd} = ?", {code}); },
         [](TEnhDatabase* db, int code) {
             PurgeRows(db, code, QStringLiteral("CASHTRN"), QStringLiteral("Company_cd"), CashRegistryIndex);
         }});
    // Bank movements come from the securities paid or deposited.
    RegisterCompanyPurgeStep(QStringLiteral("securities"),
                             {QStringLiteral("Διαγραφή Αξιογράφων"),
                              [](TEnhDatabase* db, int code) {
                                  return Has(db, "SELECT 1 FROM {CHKS} WHERE {Company_cd} = ?", {code}) ||
                                         Has(db, "SELECT 1 FROM {BANKS1TRN} WHERE {Company_cd} = ?", {code});
                              },
                              [](TEnhDatabase* db, int code) {
                                  PurgeRows(db, code, QStringLiteral("CHKS"), QStringLiteral("Company_cd"),
                                            ChequesRegistryIndex);
                                  PurgeRows(db, code, QStringLiteral("BANKS1TRN"), QStringLiteral("Company_cd"),
                                            BankMovesRegistryIndex);
                              }});
}

} // namespace varelo
