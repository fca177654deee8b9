/*
 * Builds the filter that limits PRSTRN to one window's rows. A condition builder takes the FrmId,
 * the company when companyOnly, and any criteria, then yields the SQL together with its values.
 */
#include "documentfilter.h"

#include "data/conditionbuilder.h"

namespace varelo {

QString DocumentCondition(TEnhDatabase* db, int frmId, bool companyOnly, int companyCode,
                          const TDocumentCriteria* criteria, QVariantList& values, QStringList* fixed)
{
    TConditionBuilder c;
    c.Equal("FrmId", frmId);
    if (companyOnly)
        c.Equal("COMPANY_CD", companyCode);
    if (criteria) {
        c.EqualCode("Prs_CD", criteria->person);
        c.EqualCode("Prj_cd", criteria->project);
        c.EqualCode("TRN_CD", criteria->type);
        if (criteria->number)
            c.Equal("INV_AA", *criteria->number);
        c.DateRange("Trn_Dt", criteria->fromOn, criteria->from, criteria->toOn, criteria->to);
    }
    if (fixed)
        *fixed = c.FixedFields();
    // The values are appended, so parameters already in the list keep their positions.
    values << c.Values();
    return c.Sql(db);
}

} // namespace varelo
