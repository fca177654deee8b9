/*
 * Registers a company-purge step for the partners. Its check reports whether the company has any
 * partner rows. Its action deletes those partners' attachments first and then the partner rows.
 */
#include "mastersrules.h"

#include "core/attachments.h"
#include "core/subsystemrules.h"
#include "masters/partners.h"

#include "data/enhdatabase.h"

namespace varelo {

void RegisterMastersRules()
{
    RegisterCompanyPurgeStep(
        QStringLiteral("partners"),
        {QStringLiteral("Διαγραφή Συνεταίρων"),
         [](TEnhDatabase* db, int code) {
             // This check answers whether the step has anything to delete for the company being
             // purged.
             return db->Exists(QStringLiteral("SELECT 1 FROM {PARTNERS} WHERE {Company_Cd} = ?"), {code});
         },
         [](TEnhDatabase* db, int code) {
             // A partner's attachments are keyed by its company and code joined by ";".
             TAttachments(db).DeleteWhereKeyIn(
                 PartnersRegistryIndex,
                 QStringLiteral("SELECT CAST({Company_Cd} AS VARCHAR(16)) || ';' || {CD} FROM {PARTNERS} WHERE {Company_Cd} = ?"),
                 {code});
             db->Exec(db->Expand(QStringLiteral("DELETE FROM {PARTNERS} WHERE {Company_Cd} = ?")), {code});
         }});
}

} // namespace varelo
