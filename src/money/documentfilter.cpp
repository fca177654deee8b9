#include "documentfilter.h"

#include "data/enhdatabase.h"

#include <QStringList>

namespace varelo {

QString DocumentCondition(TEnhDatabase* db, int frmId, bool companyOnly, int companyCode,
                          const TDocumentCriteria* criteria, QVariantList& values, QStringList* fixed)
{
    QStringList parts;
    QStringList names;
    auto equal = [&](const char* field, const QVariant& value) {
        names << QLatin1String(field);
        values << value;
    };
    equal("FrmId", frmId);
    if (companyOnly)
        equal("COMPANY_CD", companyCode);
    if (criteria) {
        if (!criteria->person.trimmed().isEmpty())
            equal("Prs_CD", criteria->person.trimmed());
        if (!criteria->project.trimmed().isEmpty())
            equal("Prj_cd", criteria->project.trimmed());
        if (!criteria->type.trimmed().isEmpty())
            equal("TRN_CD", criteria->type.trimmed());
        if (criteria->number)
            equal("INV_AA", *criteria->number);
        if (criteria->fromOn && criteria->from.isValid()) {
            parts << QStringLiteral("{Trn_Dt} >= ?");
            values << criteria->from;
        }
        if (criteria->toOn && criteria->to.isValid()) {
            parts << QStringLiteral("{Trn_Dt} <= ?");
            values << criteria->to;
        }
    }
    if (fixed)
        *fixed = names;
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        parts.prepend(QStringLiteral("{%1} = ?").arg(names[i]));
    return db->Expand(parts.join(QStringLiteral(" AND ")));
}

} // namespace varelo
