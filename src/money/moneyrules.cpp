#include "moneyrules.h"

#include "core/attachments.h"
#include "core/codetable.h"
#include "core/subsystemrules.h"
#include "masters/expensetypes.h"
#include "masters/transactiontypes.h"
#include "masters/persons.h"
#include "masters/projects.h"
#include "money/moneyconstants.h"

#include "data/enhdatabase.h"
#include "data/vareloerror.h"

namespace varelo {

namespace {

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

// The code of a project or cost center by its ID, trimmed; empty for none.
QString CodeOfItem(TEnhDatabase* db, const char* table, const QVariant& id)
{
    return db->Scalar(db->Expand(QStringLiteral("SELECT {CD} FROM {%1} WHERE {ID} = ?").arg(QLatin1String(table))), {id})
        .toString()
        .trimmed();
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
    RegisterInUseCheck(
        QStringLiteral("PERSONS"), QStringLiteral("documents"),
        [](TEnhDatabase* db, const QVariant& code) {
            // Documents of any company of the installation, not only the current one.
            if (Has(db, "SELECT 1 FROM {PRSTRN} p JOIN {COMPANIS} c ON c.{CD} = p.{COMPANY_CD} WHERE p.{Prs_CD} = ?",
                    {code}))
                throw VareloError(InUseMessage);
        },
        PersonInUseRank::Documents);
    // Cash rows entered straight in the cash book name the person without a
    // document behind them; they would be left pointing at nobody.
    RegisterInUseCheck(
        QStringLiteral("PERSONS"), QStringLiteral("cash book"),
        [](TEnhDatabase* db, const QVariant& code) {
            if (Has(db, "SELECT 1 FROM {CASHTRN} WHERE {Prs_Cd} = ?", {code}))
                throw VareloError(QStringLiteral("Δεν μπορεί να γίνει Διαγραφή!! Υπάρχουν Κινήσεις Ταμείου"));
        },
        PersonInUseRank::CashBook);
    // Documents name projects and cost centers by code; an item without one
    // is named by none.
    RegisterInUseCheck(
        QStringLiteral("PRJS"), QStringLiteral("documents"),
        [](TEnhDatabase* db, const QVariant& id) {
            const QString code = CodeOfItem(db, "PRJS", id);
            if (!code.isEmpty() && Has(db, "SELECT 1 FROM {PRSTRN} WHERE {Prj_cd} = ?", {code}))
                throw VareloError(InUseMessage);
        },
        ProjectInUseRank::Documents);
    RegisterInUseCheck(QStringLiteral("CSTCNTR"), QStringLiteral("documents"), [](TEnhDatabase* db, const QVariant& id) {
        const QString code = CodeOfItem(db, "CSTCNTR", id);
        if (!code.isEmpty() && Has(db, "SELECT 1 FROM {PRSTRN} WHERE {CstCntr_Cd} = ?", {code}))
            throw VareloError(InUseMessage);
    });
    // Partners are shared by every company: rows of any company count.
    RegisterInUseCheck(QStringLiteral("PARTNERS"), QStringLiteral("cash and securities"),
                       [](TEnhDatabase* db, const QVariant& code) {
                           if (Has(db, "SELECT 1 FROM {CASHTRN} WHERE {Partn_Cd} = ?", {code}) ||
                               Has(db, "SELECT 1 FROM {CHKS} WHERE {Partn_Cd} = ?", {code}))
                               throw VareloError(InUseMessage);
                       });

    // Codes of the reference tables that documents and their material lines carry.
    RegisterInUseCheck(QStringLiteral("VATACC"), QStringLiteral("documents"), [](TEnhDatabase* db, const QVariant& code) {
        if (KeyExists(db, QStringLiteral("PRSTRN"), {QStringLiteral("Vat_perc")}, {code}) ||
            KeyExists(db, QStringLiteral("INV"), {QStringLiteral("VatCategory")}, {code}))
            throw VareloError(InUseMessage);
    });
    RegisterInUseCheck(QStringLiteral("K_ENTYP"), QStringLiteral("documents"), [](TEnhDatabase* db, const QVariant& code) {
        if (KeyExists(db, QStringLiteral("PRSTRN"), {QStringLiteral("INV_CD")}, {code}))
            throw VareloError(InUseMessage);
    });
    RegisterUsageQuery(ExpenseTypeInUseQuery, QStringLiteral("money"), [](TEnhDatabase* db, const QVariant& id) {
        return Has(db, "SELECT 1 FROM {PRSTRN} WHERE {ExpencesType} = ?", {id});
    });
    // Transaction types are shared by every company: rows of any company count.
    RegisterUsageQuery(TransactionTypeInUseQuery, QStringLiteral("money"), [](TEnhDatabase* db, const QVariant& code) {
        struct TTypeUse {
            const char* table;
            const char* field;
        };
        static constexpr TTypeUse Uses[] = {
            {"PRSTRN", "TRN_CD"}, {"CASHTRN", "Trn_Cd"}, {"CHKS", "Trn_cd"}, {"BANKS1TRN", "Trn_Cd"}};
        for (const TTypeUse& use : Uses)
            if (KeyExists(db, QString::fromLatin1(use.table), {QString::fromLatin1(use.field)}, {code}))
                return true;
        return false;
    });
    // A bank account (key: bank and account code) that securities or bank
    // movements of any company name.
    RegisterInUseCheck(QStringLiteral("BANKS1"), QStringLiteral("securities and bank movements"),
                       [](TEnhDatabase* db, const QVariant& key) {
                           const QVariantList bankAndAccount = key.toList();
                           if (Has(db, "SELECT 1 FROM {CHKS} WHERE {Bank_Cd} = ? AND {BankAccCd} = ?", bankAndAccount))
                               throw VareloError(QStringLiteral("Υπάρχουν Αξιόγραφα με αυτόν τον Κωδικό Λογ/σμού"));
                           if (Has(db, "SELECT 1 FROM {BANKS1TRN} WHERE {Banks_Cd} = ? AND {Banks1_Cd} = ?",
                                   bankAndAccount))
                               throw VareloError(
                                   QStringLiteral("Υπάρχουν Κινήσεις Τραπεζών με αυτόν τον Κωδικό Λογ/σμού"));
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
                                            SecuritiesRegistryIndex);
                                  PurgeRows(db, code, QStringLiteral("BANKS1TRN"), QStringLiteral("Company_cd"),
                                            BankMovesRegistryIndex);
                              }});
}

} // namespace varelo
