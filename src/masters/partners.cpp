/*
 * Reads and maintains the partners, which are keyed by company and code, and their attachments.
 * List, Exists and AttachmentCount are read-only. DeletePartner runs CheckMayDelete, then deletes
 * the row and its attachments inside one transaction. InstallOn installs the code-table rules on a
 * table, and sends that table's delete through DeletePartner, so an interactive delete follows the
 * same path.
 */
#include "partners.h"

#include "core/attachments.h"
#include "core/subsystemrules.h"

#include "core/codetable.h"
#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"

#include <QSqlQuery>

namespace varelo {

QList<TPartnerRow> TPartners::List() const
{
    // Sorting by code first lists the same code under different companies next to each other.
    QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral(
        "SELECT {Company_Cd}, {CD}, {Name}, {AFM}, {DOY}, {Grp}, {IN_DATE} FROM {PARTNERS} "
        "ORDER BY {CD}, {Company_Cd}")));
    QList<TPartnerRow> rows;
    while (q.next()) {
        TPartnerRow r;
        r.company = q.value(0).toInt();
        r.code = q.value(1).toString();
        r.name = q.value(2).toString();
        r.taxNumber = q.value(3).toString();
        r.taxOffice = q.value(4).toString();
        r.group = q.value(5).toInt();
        // The stored entry date is converted through StoredDate rather than read as a raw value.
        r.inDate = StoredDate(q.value(6));
        rows.append(r);
    }
    return rows;
}

bool TPartners::Exists(const QString& code, int company) const
{
    // The check uses both key fields, so the same code under another company is a different
    // partner.
    return KeyExists(m_db, QStringLiteral("PARTNERS"), {QStringLiteral("Company_Cd"), QStringLiteral("CD")},
                     {company, code});
}

QString TPartners::AttachmentKey(int company, const QString& code)
{
    // Example: company 3 and code "P7" give "3;P7", the same form the purge step builds in SQL.
    return QStringLiteral("%1;%2").arg(company).arg(code);
}

int TPartners::AttachmentCount(int company, const QString& code) const
{
    return TAttachments(m_db).Count(PartnersRegistryIndex, AttachmentKey(company, code));
}

void TPartners::CheckMayDelete(const QString& code) const
{
    // The reserved code is refused before any lookup; the usage check then goes by code alone,
    // across companies.
    if (code == ReservedPartnerCode)
        throw VareloError(QStringLiteral("Δεσμευμένος Κωδικός Συνεταίρου"));
    CheckNotInUse(m_db, QStringLiteral("PARTNERS"), code);
}

void TPartners::DeletePartner(int company, const QString& code)
{
    // Commit is reached only after the check, the row delete and the attachment delete have all
    // run.
    TTransaction tx(m_db);
    CheckMayDelete(code);
    m_db->Exec(m_db->Expand(QStringLiteral("DELETE FROM {PARTNERS} WHERE {Company_Cd} = ? AND {CD} = ?")),
               {company, code});
    TAttachments(m_db).DeleteOf(PartnersRegistryIndex, AttachmentKey(company, code));
    tx.Commit();
}

QString TPartners::TaxNumberMessage(const QString& taxNumber)
{
    const QString text = taxNumber.trimmed();
    // An empty or blank number gives no message, so the field may be left empty.
    if (text.isEmpty() || TGlobalData::CheckTaxNumber(text))
        return {};
    return QStringLiteral("Λανθασμένος Α.Φ.Μ.");
}

void TPartners::InstallOn(TEnhTable* partners)
{
    TEnhDatabase* db = m_db;
    TCodeTableRules rules;
    rules.table = QStringLiteral("PARTNERS");
    rules.keyFields = {QStringLiteral("Company_Cd"), QStringLiteral("CD")};
    rules.reservedCode = ReservedPartnerCode;
    rules.reservedMessage = QStringLiteral("Δεσμευμένος Κωδικός Συνεταίρου");
    rules.onNewRecord = [](TEnhDataSet* ds) {
        // Every new partner is placed under the shared company code, whatever company is current.
        ds->FieldByName(QStringLiteral("Company_Cd"))->SetValue(PartnersCompany);
    };
    InstallCodeTableRules(db, partners, rules);
    // The whole deletion happens here; the table's own delete then finds the row gone.
    partners->BeforeDelete += [db](TEnhDataSet* ds) {
        // A refusal from CheckMayDelete propagates out of the hook, so the table's own delete does
        // not happen.
        TPartners(db).DeletePartner(ds->FieldByName(QStringLiteral("Company_Cd"))->AsInteger(),
                                    ds->FieldByName(QStringLiteral("CD"))->AsString());
    };
    auto labels = [](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("CD"))->SetDisplayLabel(QStringLiteral("Κωδικός"));
    };
    // Labels are set again after each open, since a reopen may recreate the fields. They are set
    // at once when the table is already open, because AfterOpen will not fire for that open.
    partners->AfterOpen += labels;
    if (partners->Active())
        labels(partners);
}

} // namespace varelo
