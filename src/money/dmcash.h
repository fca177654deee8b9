#pragma once

#include "core/sessioncontext.h"
#include "data/datamodule.h"
#include "money/documentfilter.h"
#include "money/moneynames.h"

#include <QHash>
#include <optional>

namespace varelo {

class TEnhTable;

// The cash window's sort orders, in the order of its drop-down.
enum class TCashOrder { CompanyDate, CompanyPartnerDate, Date, CompanyEntry };

// The look-up lists of the cash card and filter.
enum class TCashList { Types, Partners, Persons };

// The cash book CASHTRN: every cash movement of every company. Free rows
// (FrmId 3) are entered and changed here under rights 301-303; a row that
// settles a document (same company and Trn_Id) belongs to its payment and is
// refused here, to its creator too. A free row's company must exist. The
// list carries the type's description, the partner's name (the company's
// partner, else the shared one) and the person's name.
class TDmCash : public TDataModule {
    Q_OBJECT
public:
    explicit TDmCash(TEnhDatabase* db, TContextSource context);

    TEnhTable* Rows() const { return m_rows; }

    // The current company's rows when companyOnly; those meeting the
    // criteria when given. The row shown stays current when still listed.
    void ShowRows(bool companyOnly, const std::optional<TCashCriteria>& criteria);
    void SetOrder(TCashOrder order);
    TCashOrder Order() const { return m_order; }
    // The current row settles a document.
    bool CurrentIsLinked();

    TEnhDataSet* List(TCashList list);
    void ReferenceDataChanged();

private:
    void InstallRules();
    TContextSource m_context;
    TEnhTable* m_rows = nullptr;
    TCashOrder m_order = TCashOrder::Date;
    TMoneyNames m_names;
};

// The condition and values that list the cash rows the window shows.
QString CashCondition(TEnhDatabase* db, bool companyOnly, int companyCode, const TCashCriteria* criteria,
                      QVariantList& values);

} // namespace varelo
