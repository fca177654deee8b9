/*
 * Builds the typed payment and security views from a dataset's current row, reading each column
 * once by name. A TRowReader picks each value from the field's current value or from the record's
 * old values, and converts it to text, number or date. PaymentRowOf and SecurityRowOf only read
 * and never change the dataset.
 */
#include "moneyrows.h"

#include "data/enhdataset.h"
#include "data/field.h"
#include "money/paymentrules.h"

namespace varelo {

namespace {

// Reads one row's values by field name, current or as stored.
class TRowReader {
public:
    // Stored values are used only while the dataset is in Edit. When it browses or inserts there
    // are no old values to compare, so Stored falls back to the current row.
    TRowReader(const TEnhDataSet* ds, TRowVersion version)
        : m_ds(ds), m_stored(version == TRowVersion::Stored && ds->State() == TDataSetState::Edit)
    {
    }
    QVariant Value(const char* field) const
    {
        const TField* f = m_ds->FieldByName(QLatin1String(field));
        // Old values are indexed by the field's position, so the same index picks the stored value
        // of that field.
        return m_stored ? m_ds->OldValues().value(f->Index()) : f->Value();
    }
    // Trimmed, so that codes padded in fixed-width columns compare by their content.
    QString Text(const char* field) const { return Value(field).toString().trimmed(); }
    // A null or non-numeric value reads as 0, so an empty amount adds nothing to Due.
    double Number(const char* field) const { return Value(field).toDouble(); }
    QDate Date(const char* field) const { return Value(field).toDate(); }

private:
    const TEnhDataSet* m_ds;
    bool m_stored;
};

} // namespace

double TPaymentRow::Due() const
{
    return DueAmount(net, vat, withheld);
}

TPaymentRow PaymentRowOf(const TEnhDataSet* payments, TRowVersion version)
{
    const TRowReader r(payments, version);
    TPaymentRow row;
    row.company = r.Value("COMPANY_CD");
    row.trnId = r.Value("Trn_Id");
    row.date = r.Date("Trn_Dt");
    row.type = r.Text("TRN_CD");
    row.person = r.Text("Prs_CD");
    row.net = r.Number("AMNT");
    row.vat = r.Number("Vat_amnt");
    row.withheld = r.Number("PARAKRATHSH");
    row.currencyMark = r.Value("IsEuroPrs");
    row.owner = r.Value("Usr_Cd");
    row.entered = r.Value("IN_DATE");
    return row;
}

TSecurityRow SecurityRowOf(const TEnhDataSet* securities, TRowVersion version)
{
    const TRowReader r(securities, version);
    TSecurityRow row;
    row.id = r.Value("Id");
    row.company = r.Value("Company_cd");
    row.trnId = r.Value("Trn_Id");
    row.kind = r.Text("Kind");
    row.status = r.Value("Status");
    row.number = r.Text("Aa");
    row.bank = r.Text("Bank_Cd");
    row.account = r.Text("BankAccCd");
    row.partner = r.Text("Partn_Cd");
    row.payDate = r.Date("Pay_date");
    row.amount = r.Number("Amnt");
    row.currencyMark = r.Text("IsEuroChek");
    row.side = r.Text("Paid");
    row.iban = r.Text("IBAN");
    row.accepter = r.Text("Accept");
    return row;
}

} // namespace varelo
