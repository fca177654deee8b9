/*
 * Backs a documents form: a filtered PRSTRN table of documents, plus a cached INV table of
 * material lines tied to it through a unit of work that saves or deletes both together. Field
 * handlers on the documents keep the net amount, VAT amount, final amount and withholding in step
 * as the user types. Line handlers recompute each line and write the lines' net and VAT sums into
 * the document's AMNT and Vat_amnt. Checks before a post cover rights, record ownership, required
 * fields and a search for duplicate numbers, whose outcome the OnDuplicates callback decides. For
 * the Payments form, extra hooks move or delete the settling rows inside the save's transaction.
 * VAT percentages are held in a shared hash that is reread when an unknown code is looked up or
 * when ReferenceDataChanged runs.
 */
#include "dmdocuments.h"

#include "core/attachments.h"
#include "core/fieldhelpers.h"
#include "core/nonecode.h"
#include "core/parameters.h"
#include "core/users.h"
#include "data/cachedtable.h"
#include "data/enhdatabase.h"
#include "data/enhquery.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/unitofwork.h"
#include "data/schema.h"
#include "data/vareloerror.h"
#include "money/currency.h"
#include "money/moneyconstants.h"
#include "money/moneyoperations.h"
#include "money/moneyrows.h"
#include "money/paymentrules.h"
#include "money/rounding.h"

#include <QScopedValueRollback>
#include <QSqlQuery>
#include <cmath>

namespace varelo {

namespace {

// Messages shared by the VAT-code checks of documents and lines and by the supplier checks of the
// material look-ups.
const QString WrongVatCode = QStringLiteral("Λάθος Κωδικός Φ.Π.Α.");
const QString NoSupplier = QStringLiteral("Δεν έχει οριστεί ο Προμηθευτής");

// Keys are FoldCase of the trimmed code, so VatPercent finds a code however it was cased or
// padded. When two rows fold to the same key, the row read last wins.
QHash<QString, double> ReadVatPercents(TEnhDatabase* db)
{
    QHash<QString, double> percents;
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral("SELECT {CD}, {Perc} FROM {VATACC}")));
    while (q.next())
        percents.insert(FoldCase(q.value(0).toString().trimmed()), q.value(1).toDouble());
    return percents;
}

// Entry maps to an empty index name. That name is passed to SetIndexName as it is, both here in
// the constructor and in SetOrder.
QString IndexOf(TDocumentOrder order)
{
    switch (order) {
    case TDocumentOrder::Entry:
        return {};
    case TDocumentOrder::CostCenterDate:
        return QStringLiteral("ICoCostDate");
    case TDocumentOrder::ProjectDate:
        return QStringLiteral("ICoPrjDate");
    case TDocumentOrder::PersonDateType:
        return QStringLiteral("ICoPrsDateTrn");
    case TDocumentOrder::Type:
        return QStringLiteral("ITrn");
    case TDocumentOrder::Date:
        return QStringLiteral("IDate");
    }
    return {};
}

// A series compares without regard to case, an empty one equal to none.
QString SeriesOf(const QVariant& v)
{
    // Case is left as it is here. CheckBeforePost compares series through EqualFolded.
    return v.toString().trimmed();
}

bool HasNumber(const QVariant& v)
{
    // Null, 0 and anything toInt cannot read (which also yields 0) all count as no number, and
    // CheckBeforePost skips the duplicate search for them.
    return !v.isNull() && v.toInt() != 0;
}

} // namespace

// Setup order matters. The calculated fields and document rules must exist before Open, so the
// AfterOpen handler formats and hooks the fields. The filter is set before Open. The unit of work
// needs m_lines, and the payment rules need m_unit.
TDmDocuments::TDmDocuments(TEnhDatabase* db, int frmId, TContextSource context)
    : TDataModule(db), m_frmId(frmId), m_context(std::move(context)),
      m_names(db),
      m_vatPercents(std::make_shared<QHash<QString, double>>(ReadVatPercents(db)))
{
    m_documents = NewTable(QStringLiteral("PRSTRN"));
    m_documents->SetAutoIncrement(QStringLiteral("Trn_Id"));
    m_documents->SetAutoIncrementOnInsert(true);
    m_documents->SetIndexName(IndexOf(m_order));
    // These descriptions and totals are not stored. OnCalcFields below fills them for each row.
    for (const char* name : {"Firm", "TrnDesc", "ErgoDesc", "CstCntrDesc", "FpaDesc"})
        m_documents->AddCalcField(QLatin1String(name), TFieldType::String);
    for (const char* name : {"perc", "Total", "Total_Clear"})
        m_documents->AddCalcField(QLatin1String(name), TFieldType::Float);
    // The lambda captures no this. It reads the percent straight from the hash, so a code not yet
    // loaded leaves perc null rather than causing the reread that VatPercent does.
    m_documents->OnCalcFields += [names = m_names, percents = m_vatPercents](TEnhDataSet* ds) {
        auto text = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); };
        auto set = [ds](const char* f, const QVariant& v) { ds->FieldByName(QLatin1String(f))->SetValue(v); };
        set("Firm", names.Person(text("Prs_CD")));
        set("TrnDesc", names.Type(text("TRN_CD")));
        set("ErgoDesc", names.Project(text("Prj_cd")));
        set("CstCntrDesc", names.CostCenter(text("CstCntr_Cd")));
        set("FpaDesc", names.Vat(text("Vat_perc")));
        const QString vat = FoldCase(text("Vat_perc").trimmed());
        set("perc", percents->contains(vat) ? QVariant(percents->value(vat)) : QVariant());
        // Example: AMNT 100, Vat_amnt 24 and PARAKRATHSH 3 give Total 124 and Total_Clear 121,
        // each passed through RoundDocumentAmount with the row's IsEuroPrs mark.
        const QVariant mark = ds->FieldByName(QStringLiteral("IsEuroPrs"))->Value();
        const double amount = ds->FieldByName(QStringLiteral("AMNT"))->AsFloat();
        const double vatAmount = ds->FieldByName(QStringLiteral("Vat_amnt"))->AsFloat();
        const double withheld = ds->FieldByName(QStringLiteral("PARAKRATHSH"))->AsFloat();
        set("Total", RoundDocumentAmount(amount + vatAmount, mark));
        set("Total_Clear", RoundDocumentAmount(amount + vatAmount - withheld, mark));
    };
    // The rules are installed before Open so that the AfterOpen handler is already attached when
    // the table opens.
    InstallDocumentRules();
    // The table is not active yet, so this call only sets the filter and moves no cursor.
    ShowDocuments(m_context().currentCompanyOnly, std::nullopt);
    m_documents->Open();
    // The form starts on the last record in the current index order.
    m_documents->Last();

    m_lines = new TCachedTable(db, this);
    m_lines->SetTableName(QStringLiteral("INV"));
    m_lines->SetIndexFieldNames(QStringLiteral("InvId"));
    m_lines->SetAutoIncrement(QStringLiteral("InvId"));
    Own(m_lines);
    InstallLineRules();
    // Documents are the master and lines the detail, linked by document Trn_Id to line TrnId.
    m_unit = std::make_unique<TUnitOfWork>(m_documents);
    m_unit->AddDetail(m_lines, QStringLiteral("Trn_Id"), QStringLiteral("TrnId"));
    // Lines are deleted with their document only when no other PRSTRN row still carries the same
    // Trn_Id.
    m_unit->DeletesDetails = [this](TEnhDataSet*) { return !DocumentIdShared(); };
    m_unit->OnApplyDelete += [this](TEnhDataSet*) { ApplyDelete(); };
    // The payment rules add handlers to m_unit, so they can only be installed after it is created.
    if (m_frmId == FrmId::Payments)
        InstallPaymentRules();
}

TDmDocuments::~TDmDocuments()
{
    // The unit leaves the documents before the module closes them.
    m_unit.reset();
}

// ---------------------------------------------------------------- documents

void TDmDocuments::InstallDocumentRules()
{
    TEnhTable* d = m_documents;
    // Rights are numbered from RightBase(): +1 to insert, +2 to edit and +3 to delete.
    d->BeforeInsert += [this](TEnhDataSet*) { TUsers(Database(), m_context).RequireRight(RightBase() + 1); };
    d->OnNewRecord += [this](TEnhDataSet* ds) { NewDocument(ds); };
    d->BeforeEdit += [this](TEnhDataSet* ds) {
        // The owner check comes before the right check, so a record owned by someone else is
        // refused before any rights are looked up.
        CheckRecordOwner(ds->FieldByName(QStringLiteral("Usr_Cd"))->Value(), TOwnerAction::Edit, m_context());
        TUsers(Database(), m_context).RequireRight(RightBase() + 2);
    };
    // Keeps the person, series and number the record had when editing began. CheckBeforePost then
    // searches for duplicates only if one of them changed.
    d->AfterEdit += [this](TEnhDataSet* ds) {
        m_editStart = {ds->FieldByName(QStringLiteral("Prs_CD"))->Value(),
                       ds->FieldByName(QStringLiteral("INV_SER"))->Value(),
                       ds->FieldByName(QStringLiteral("INV_AA"))->Value()};
        // The current AMNT plus VAT becomes the baseline that FollowTotal compares later changes
        // against.
        TakeTotalAsFinalAmount();
    };
    // Deleting opens the document for editing first: the edit checks apply.
    d->BeforeDelete += [this](TEnhDataSet* ds) {
        CheckRecordOwner(ds->FieldByName(QStringLiteral("Usr_Cd"))->Value(), TOwnerAction::Delete, m_context());
        TUsers users(Database(), m_context);
        // A delete needs both the delete right and the edit right.
        users.RequireRight(RightBase() + 3);
        users.RequireRight(RightBase() + 2);
    };
    // m_postingInsert is set only after the checks pass. A failed post therefore leaves
    // m_lastPostInserted as it was after the previous post.
    d->BeforePost += [this](TEnhDataSet* ds) {
        CheckBeforePost(ds);
        m_postingInsert = ds->State() == TDataSetState::Insert;
    };
    d->AfterPost += [this](TEnhDataSet*) {
        // Cleared so that the next edit or insert starts without a remembered final amount.
        m_finalAmount = 0;
        m_lastPostInserted = m_postingInsert;
    };
    d->AfterCancel += [this](TEnhDataSet*) { m_finalAmount = 0; };

    // Handlers are attached on each open, once the fields exist. Money fields use the session's
    // amount decimals, while WorkDays and perc use 2.
    d->AfterOpen += [this](TEnhDataSet* ds) {
        const int decimals = m_context().amountDecimals;
        for (const char* f : {"AMNT", "Vat_amnt", "PARAKRATHSH", "Total", "Total_Clear"})
            SetFloatFormat(ds->FieldByName(QLatin1String(f)), decimals, false, true);
        SetFloatFormat(ds->FieldByName(QStringLiteral("WorkDays")), 2, false, false);
        SetFloatFormat(ds->FieldByName(QStringLiteral("perc")), 2, false, false);
        // AmountsChanged rewrites Vat_amnt, whose own handler already follows the total. The
        // second FollowTotal then sees no change and stays silent.
        ds->FieldByName(QStringLiteral("AMNT"))->OnChange = [this](TField*) {
            AmountsChanged();
            FollowTotal();
        };
        ds->FieldByName(QStringLiteral("Vat_amnt"))->OnChange = [this](TField*) { FollowTotal(); };
        TField* vat = ds->FieldByName(QStringLiteral("Vat_perc"));
        // An unknown code is rejected before it is stored. An empty code passes here and is caught
        // by CheckBeforePost.
        vat->OnValidate = [this](TField*, const QVariant& value) {
            const QString code = value.toString().trimmed();
            if (!code.isEmpty() && !VatPercent(code))
                throw VareloError(WrongVatCode);
        };
        vat->OnChange = [this](TField*) { AmountsChanged(); };
    };
}

// Fills a new document's defaults from the session and the parameters. A bad parameter is reported
// through OnParameterProblem, if one is set, and never stops the insert.
void TDmDocuments::NewDocument(TEnhDataSet* ds)
{
    const TSessionContext ctx = m_context();
    auto set = [ds](const char* f, const QVariant& v) { ds->FieldByName(QLatin1String(f))->SetValue(v); };
    auto problem = [this](const QString& message) {
        if (OnParameterProblem)
            OnParameterProblem(message);
    };
    // Today's date is read once so that the three date fields agree.
    const QDate today = QDate::currentDate();
    set("COMPANY_CD", ctx.companyCode);
    set("Usr_Cd", ctx.userId);
    set("FrmId", m_frmId);
    set("IN_DATE", today);
    set("Trn_Dt", today);
    set("Pay_Date", today);
    set("CstCntr_Cd", NoneCode);
    // IsEuroPrs is written only in euro mode. Otherwise the new record keeps whatever default the
    // table gives it.
    if (ctx.euroMode)
        set("IsEuroPrs", EuroMark);

    // This parameter is read per company; the VAT code and the withholding proposal below are read
    // from the application-wide parameters.
    const QString project = ParameterValue(Database(), ctx.companyCode, Param::DefaultProject).value_or(QString());
    if (project.trimmed().isEmpty())
        problem(QStringLiteral("Πρόβλημα Στην Παράμετρο 2"));
    else
        set("Prj_cd", project.trimmed());

    const QString vat = ParameterValue(Database(), Param::VatCode, Param::AppCode).value_or(QString()).trimmed();
    bool vatSet = false;
    // Writing Vat_perc runs its OnValidate, which throws for an unknown code. The throw is caught
    // so that it becomes a reported parameter problem instead of a failed insert.
    if (!vat.isEmpty()) {
        try {
            set("Vat_perc", vat);
            vatSet = true;
        } catch (const VareloError&) {
        }
    }
    if (!vatSet)
        problem(QStringLiteral("Πρόβλημα Στην Γενική Παράμετρο 1"));

    // The proposal row is made with the other parameter rows when missing, in
    // a way two workstations may do at once.
    std::optional<QString> proposal = ParameterValue(Database(), Param::Withholding, Param::AppCode);
    if (!proposal) {
        EnsureParameters(Database(), ctx.companyCode);
        proposal = ParameterValue(Database(), Param::Withholding, Param::AppCode);
    }
    // "3" is used only when the row is still missing after EnsureParameters has run.
    const QString text = proposal.value_or(QStringLiteral("3"));
    bool ok = false;
    // A comma is accepted as the decimal separator, so "2,5" reads as 2.5. Text that does not
    // parse gives 0 and is reported with the text itself.
    const double percent = QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    m_withholdingPercent = ok ? percent : 0;
    if (!ok)
        problem(QStringLiteral("Πρόβλημα Στο Προτεινόμενο ποσοστό παρακράτησης [ %1 ]").arg(text));
    m_finalAmount = 0;
}

std::optional<double> TDmDocuments::VatPercent(const QString& code) const
{
    // A miss rereads the whole VATACC table once and retries the lookup. The hash is replaced in
    // place, even from this const method, so the calculated fields see the new codes too.
    const QString key = FoldCase(code.trimmed());
    auto it = m_vatPercents->constFind(key);
    if (it == m_vatPercents->constEnd()) {
        // A code added since the module opened.
        *m_vatPercents = ReadVatPercents(Database());
        it = m_vatPercents->constFind(key);
        if (it == m_vatPercents->constEnd())
            return std::nullopt;
    }
    return *it;
}

// Recomputes Vat_amnt from AMNT and the record's VAT code. It does nothing outside edit or insert
// or with a blank code, and clears the VAT when AMNT is null. Example: code at 24% and AMNT 150
// give 150 × 24 / 100 = 36, rounded by the record's mark.
void TDmDocuments::AmountsChanged()
{
    TEnhTable* d = m_documents;
    if (!d->IsEditing())
        return;
    const QString code = d->FieldByName(QStringLiteral("Vat_perc"))->AsString().trimmed();
    if (code.isEmpty())
        return;
    const std::optional<double> perc = VatPercent(code);
    if (!perc)
        throw VareloError(WrongVatCode);
    TField* amount = d->FieldByName(QStringLiteral("AMNT"));
    TField* vat = d->FieldByName(QStringLiteral("Vat_amnt"));
    if (amount->IsNull()) {
        vat->Clear();
        return;
    }
    const QVariant mark = d->FieldByName(QStringLiteral("IsEuroPrs"))->Value();
    vat->SetValue(RoundDocumentAmount(*perc * amount->AsFloat() / 100, mark));
}

// Splits a gross amount into net and VAT using the record's VAT percent. Example: gross 124 at 24%
// gives net 124 / 1.24 = 100 and VAT 124 − 100 = 24. Taking VAT as gross minus the rounded net
// makes net plus VAT equal the rounded gross, even when the division leaves a fraction.
void TDmDocuments::SetFinalAmount(double gross)
{
    TEnhTable* d = m_documents;
    if (!d->IsEditing())
        return;
    const QString code = d->FieldByName(QStringLiteral("Vat_perc"))->AsString().trimmed();
    const std::optional<double> perc = code.isEmpty() ? std::nullopt : VatPercent(code);
    if (!perc)
        throw VareloError(code.isEmpty() ? QStringLiteral("Συμπληρώστε Κωδικό Φ.Π.Α.") : WrongVatCode);
    // A percent of −100 would make the divisor zero.
    if (IsZeroAmount(1 + *perc / 100))
        throw VareloError(QStringLiteral("Με συντελεστή ΦΠΑ -100% το τελικό ποσό δεν χωρίζεται σε αξία και ΦΠΑ"));
    const QVariant mark = d->FieldByName(QStringLiteral("IsEuroPrs"))->Value();
    // The gross amount is rounded first, so that no binary noise is stored.
    const double g = RoundDocumentAmount(gross, mark);
    const double net = RoundDocumentAmount(g / (1 + *perc / 100), mark);
    // AMNT's change handler recomputes VAT from the percent at this point. The next line
    // overwrites that VAT so the split adds up to g exactly.
    d->FieldByName(QStringLiteral("AMNT"))->SetValue(net);
    d->FieldByName(QStringLiteral("Vat_amnt"))->SetValue(RoundDocumentAmount(g - net, mark));
    // Remembered so that SetWithholdingPercent can split this gross again if the amounts later
    // drift from it.
    m_finalAmount = g;
}

// The final amount becomes AMNT plus Vat_amnt, rounded by the record's IsEuroPrs mark.
void TDmDocuments::TakeTotalAsFinalAmount()
{
    const TEnhTable* d = m_documents;
    const QVariant mark = d->FieldByName(QStringLiteral("IsEuroPrs"))->Value();
    m_finalAmount = RoundDocumentAmount(
        d->FieldByName(QStringLiteral("AMNT"))->AsFloat() + d->FieldByName(QStringLiteral("Vat_amnt"))->AsFloat(), mark);
}

// Emits FinalAmountChanged only when the rounded total actually moved by AmountsAgree, so a change
// that leaves the total as it was notifies no one.
void TDmDocuments::FollowTotal()
{
    if (!m_documents->IsEditing())
        return;
    const double before = m_finalAmount;
    TakeTotalAsFinalAmount();
    if (!AmountsAgree(before, m_finalAmount))
        Q_EMIT FinalAmountChanged(m_finalAmount);
}

void TDmDocuments::SetWithholdingPercent(double percent)
{
    m_withholdingPercent = percent;
    // Payments take their amounts from what they settle. A final amount the
    // document already adds up to needs no split: splitting it again could
    // move a VAT typed from the invoice by a cent. An empty box (0) would
    // wipe the net typed, so it computes nothing either.
    if (m_frmId == FrmId::Payments || !m_documents->IsEditing() || IsZeroAmount(m_finalAmount))
        return;
    // Example: a remembered final amount of 124 while AMNT 110 and VAT 26.40 add up to 136.40.
    // These disagree, so 124 is split again into net and VAT.
    const TEnhTable* d = m_documents;
    const double total = RoundDocumentAmount(d->FieldByName(QStringLiteral("AMNT"))->AsFloat() +
                                                 d->FieldByName(QStringLiteral("Vat_amnt"))->AsFloat(),
                                             d->FieldByName(QStringLiteral("IsEuroPrs"))->Value());
    if (!AmountsAgree(total, m_finalAmount))
        SetFinalAmount(m_finalAmount);
}

void TDmDocuments::ComputeWithholding(double percent)
{
    m_withholdingPercent = percent;
    ComputeWithholding();
}

// Withholding is taken from the net AMNT only, not from net plus VAT. Example: percent 3 on AMNT
// 200 gives PARAKRATHSH 6, rounded by the record's mark.
void TDmDocuments::ComputeWithholding()
{
    TEnhTable* d = m_documents;
    if (!d->IsEditing())
        return;
    const QVariant mark = d->FieldByName(QStringLiteral("IsEuroPrs"))->Value();
    d->FieldByName(QStringLiteral("PARAKRATHSH"))
        ->SetValue(RoundDocumentAmount(m_withholdingPercent * d->FieldByName(QStringLiteral("AMNT"))->AsFloat() / 100,
                                       mark));
}

// Runs from BeforePost, and any throw stops the post. The order is the creator check, then the
// required fields, then the duplicate search, which EndLines turns off.
void TDmDocuments::CheckBeforePost(TEnhDataSet* ds)
{
    auto field = [ds](const char* f) { return ds->FieldByName(QLatin1String(f)); };
    // The creator is the program's to set, to the user who entered the
    // record: cleared or given to another, anyone could change the record.
    {
        const TField* creator = field("Usr_Cd");
        // On insert the creator must be the session user. On edit it must equal the stored value
        // kept in OldValues.
        const QVariant expected = ds->State() == TDataSetState::Insert ? QVariant(m_context().userId)
                                                                        : ds->OldValues().value(creator->Index());
        // Null matches only null; otherwise both sides are compared as integers.
        const bool same = creator->IsNull() ? expected.isNull() : !expected.isNull() && creator->AsInteger() == expected.toInt();
        if (!same)
            throw VareloError(QStringLiteral("Ο χρήστης που καταχώρησε την εγγραφή δεν αλλάζει"));
    }
    RequireValue(field("Prs_CD"));
    RequireValue(field("Prj_cd"));
    RequireValue(field("CstCntr_Cd"));
    RequireValue(field("TRN_CD"));
    // These two throw TFieldError naming the field, so the form can point to it.
    if (field("AMNT")->IsNull())
        throw TFieldError(QStringLiteral("Συμπληρώστε Αξία Παραστατικού"), ds, QStringLiteral("AMNT"));
    if (field("Vat_perc")->AsString().trimmed().isEmpty())
        throw TFieldError(QStringLiteral("Συμπληρώστε Κωδικό Φ.Π.Α."), ds, QStringLiteral("Vat_perc"));
    RequireValue(field("Trn_Dt"));

    if (m_skipDuplicateCheck)
        return;
    const QVariant number = field("INV_AA")->Value();
    // Number 0 is no number: a copy starts with it.
    if (!HasNumber(number))
        return;
    const QString person = field("Prs_CD")->AsString().trimmed();
    const QString series = SeriesOf(field("INV_SER")->Value());
    // An insert with a number is always searched. An edit is searched only when person, series or
    // number differ from the values kept when editing began.
    bool check = ds->State() == TDataSetState::Insert;
    if (!check) {
        const bool samePerson = EqualFolded(m_editStart.value(0).toString().trimmed(), person);
        const bool sameSeries = EqualFolded(SeriesOf(m_editStart.value(1)), series);
        // A start number of zero never counts as the same, so giving a number to a copy starts a
        // search.
        const bool sameNumber = HasNumber(m_editStart.value(2)) && m_editStart.value(2).toInt() == number.toInt();
        check = !(samePerson && sameSeries && sameNumber);
    }
    if (!check)
        return;
    // The record's own key as it is stored (it may not be stored yet).
    const QVariantList& old = ds->OldValues();
    auto key = [&](const char* f) {
        const int i = field(f)->Index();
        // On edit the key is read from OldValues, so the record excludes its own stored row even
        // if key fields were changed. On insert the current values are used.
        return ds->State() == TDataSetState::Edit ? old.value(i) : field(f)->Value();
    };
    const QList<TDuplicateDocument> others = Duplicates(person, series, number, key("COMPANY_CD").toInt(),
                                                        key("Trn_Id").toInt(), key("FrmId").toInt());
    // With no handler set, duplicates are accepted without a question.
    if (others.isEmpty() || !OnDuplicates)
        return;
    // A false answer from the handler calls Abort, so the post does not go through.
    if (!OnDuplicates(others))
        Abort();
}

// Lists rows with the same person, series and number, except the one row given by company, Trn_Id
// and FrmId. Parameters are bound in placeholder order: person, the series when it is not blank,
// the number, the three exclusions, then FrmId::Payments for the kind condition.
QList<TDuplicateDocument> TDmDocuments::Duplicates(const QString& person, const QString& series,
                                                   const QVariant& number, int exceptCompany, int exceptTrnId,
                                                   int exceptFrmId) const
{
    TEnhDatabase* db = Database();
    const QString trimmedSeries = series.trimmed();
    // A blank series matches rows whose series is null or empty. A non-blank one matches by SQL
    // equality on the trimmed value.
    QString seriesCondition = trimmedSeries.isEmpty() ? QStringLiteral("(p.{INV_SER} IS NULL OR p.{INV_SER} = '')")
                                                      : QStringLiteral("p.{INV_SER} = ?");
    QVariantList params{person.trimmed()};
    if (!trimmedSeries.isEmpty())
        params << trimmedSeries;
    params << number.toInt() << exceptCompany << exceptTrnId << exceptFrmId << FrmId::Payments;
    // Payments are compared with payments, documents with documents: a
    // payment made by "Εξώφληση" carries its invoice's person, series and
    // number, and is no duplicate of it.
    const QString sameKind =
        m_frmId == FrmId::Payments ? QStringLiteral("p.{FrmId} = ?") : QStringLiteral("p.{FrmId} <> ?");
    QSqlQuery q = db->Exec(
        db->Expand(QStringLiteral("SELECT p.{COMPANY_CD}, p.{Trn_Id}, p.{FrmId}, p.{IN_DATE}, p.{TRN_CD}, t.{DESCR}, "
                                  "p.{INV_CD}, p.{Pay_Date}, p.{IsEuroPrs}, p.{AMNT}, p.{Vat_amnt} "
                                  "FROM {PRSTRN} p LEFT JOIN {ACCTRNTB} t ON t.{CD} = p.{TRN_CD} "
                                  "WHERE p.{Prs_CD} = ? AND %1 AND p.{INV_AA} = ? "
                                  "AND NOT (p.{COMPANY_CD} = ? AND p.{Trn_Id} = ? AND p.{FrmId} = ?) AND %2 "
                                  "ORDER BY p.{COMPANY_CD}, p.{Trn_Id}, p.{FrmId}")
                       .arg(seriesCondition, sameKind)),
        params);
    QList<TDuplicateDocument> list;
    while (q.next()) {
        TDuplicateDocument d;
        d.company = q.value(0).toInt();
        d.trnId = q.value(1).toInt();
        d.frmId = q.value(2).toInt();
        d.entered = q.value(3).toDate();
        d.type = q.value(4).toString();
        d.typeDescription = q.value(5).toString();
        d.formCode = q.value(6).toString();
        d.payDate = q.value(7).toDate();
        d.currency = q.value(8).toString();
        d.amount = q.value(9).toDouble();
        d.vat = q.value(10).toDouble();
        // The total is rounded by the found row's own IsEuroPrs value, not by the current
        // record's.
        d.total = RoundDocumentAmount(d.amount + d.vat, d.currency);
        list << d;
    }
    return list;
}

// Starts an insert repeating the current document's person, type, project, dates and codes. The
// number is set to 0, so CheckBeforePost skips the duplicate search until a real number is
// entered, and the codes and amounts are cleared.
void TDmDocuments::Copy()
{
    TEnhTable* d = m_documents;
    if (d->IsEmpty())
        return;
    d->CheckBrowseMode();
    static const char* const kept[] = {"Prs_CD", "TRN_CD",   "Db_Cr",    "Rsn_Cd",   "WorkDays", "Prj_cd",
                                       "Trn_Dt", "CstCntr_Cd", "Vat_perc", "Pay_Cd", "Pay_Date"};
    // Values are captured before Insert, which moves to a new record. They then overwrite any
    // defaults that record got.
    QList<QPair<QString, QVariant>> values;
    for (const char* f : kept)
        values.append({QLatin1String(f), d->FieldByName(QLatin1String(f))->Value()});
    d->Insert();
    for (const auto& [name, value] : values)
        d->FieldByName(name)->SetValue(value);
    d->FieldByName(QStringLiteral("INV_AA"))->SetValue(0);
    d->FieldByName(QStringLiteral("INV_CD"))->Clear();
    d->FieldByName(QStringLiteral("INV_SER"))->Clear();
    // Writing AMNT runs its change handler, which recomputes VAT from the copied code before
    // Vat_amnt is set to zero.
    d->FieldByName(QStringLiteral("AMNT"))->SetValue(0.0);
    d->FieldByName(QStringLiteral("Vat_amnt"))->SetValue(0.0);
}

bool TDmDocuments::DocumentIdShared() const
{
    // Runs after the document's own row is gone: any row left with its
    // number is another company's (imported data).
    const QVariant id = m_documents->FieldByName(QStringLiteral("Trn_Id"))->Value();
    return Database()->Exists(QStringLiteral("SELECT 1 FROM {PRSTRN} WHERE {Trn_Id} = ?"), {id});
}

// Runs from the unit's delete step and removes the document by company and Trn_Id, with the
// registry index and the material-documents form id. For payments it is attached before the
// TDeletePayment handler.
void TDmDocuments::ApplyDelete()
{
    const TPaymentRow document = PaymentRowOf(m_documents);
    TDeleteDocument({document.company, document.trnId, DocumentsRegistryIndex, FrmId::MaterialDocuments})
        .Run(Database());
}

void TDmDocuments::InstallPaymentRules()
{
    // The rows that settle a payment follow its company, date, type and
    // person, and go with it, in the transaction of its save or delete.
    // A payment whose security is booked keeps what the bank movement stands
    // on: asked before the save, and again inside its transaction, where
    // another workstation's payment of the security is seen.
    m_documents->BeforePost += [this](TEnhDataSet* ds) {
        // Only edits are checked, by comparing the stored row with the edited one. Inserts have no
        // settled rows to protect.
        if (ds->State() == TDataSetState::Edit)
            CheckPaymentChangeAllowed(Database(), PaymentRowOf(ds, TRowVersion::Stored), PaymentRowOf(ds));
    };
    m_unit->OnApply += [this](TEnhDataSet* ds) {
        if (ds->State() != TDataSetState::Edit)
            return;
        const TPaymentRow stored = PaymentRowOf(ds, TRowVersion::Stored);
        const TPaymentRow edited = PaymentRowOf(ds);
        CheckPaymentChangeAllowed(Database(), stored, edited);
        // A link identifies settling rows by company, Trn_Id, date, type and person. The move
        // carries them from the stored values to the edited ones.
        auto link = [](const TPaymentRow& p) { return TPaymentLink{p.company, p.trnId, p.date, p.type, p.person}; };
        TMovePayment({link(stored), link(edited)}).Run(Database());
    };
    m_unit->OnApplyDelete += [this](TEnhDataSet* ds) {
        const TPaymentRow payment = PaymentRowOf(ds);
        TDeletePayment({payment.company, payment.trnId}).Run(Database());
    };
}

// Gathers the values a payment created from this document starts with, for InsertPayment to apply.
QVariantHash TDmDocuments::SettleValues() const
{
    static const char* const carried[] = {"COMPANY_CD", "Prs_CD",  "Prj_cd",  "CstCntr_Cd", "Vat_perc",
                                          "AMNT",       "Vat_amnt", "Trn_Dt", "INV_CD",     "INV_SER",
                                          "INV_AA",     "Pay_Cd",  "WorkDays", "Comment",    "Pay_Date"};
    QVariantHash values;
    for (const char* f : carried)
        values.insert(QLatin1String(f), m_documents->FieldByName(QLatin1String(f))->Value());
    // The withholding goes with the amounts, so that the payment proposes
    // what is really due; its percentage is the document's own.
    const TPaymentRow document = PaymentRowOf(m_documents);
    values.insert(QStringLiteral("PARAKRATHSH"), document.withheld);
    // Example: withheld 6 on net 200 gives 3.00. A zero net gives 0 instead of dividing by zero.
    values.insert(WithholdingPercentKey,
                  IsZeroAmount(document.net) ? 0.0 : RoundAmount(document.withheld * 100 / document.net, 2));
    return values;
}

void TDmDocuments::InsertPayment(const QVariantHash& values)
{
    TEnhTable* d = m_documents;
    d->CheckBrowseMode();
    // The new record gets its defaults first. The values given then overwrite them field by field.
    d->Insert();
    // The VAT code first and the amounts last, so that the document's own
    // VAT amount stays as it was, not computed again from the code.
    static const char* const order[] = {"COMPANY_CD", "Prs_CD",  "Prj_cd",  "CstCntr_Cd", "Vat_perc",
                                        "Trn_Dt",     "INV_CD",  "INV_SER", "INV_AA",     "Pay_Cd",
                                        "WorkDays",   "Comment", "Pay_Date", "AMNT",      "Vat_amnt",
                                        "PARAKRATHSH"};
    // A field missing from the hash keeps the new record's default.
    for (const char* f : order) {
        const auto it = values.constFind(QLatin1String(f));
        if (it != values.constEnd())
            d->FieldByName(QLatin1String(f))->SetValue(*it);
    }
    if (values.contains(WithholdingPercentKey))
        m_withholdingPercent = values.value(WithholdingPercentKey).toDouble();
    // The inserted total becomes the baseline that FollowTotal compares later changes against.
    TakeTotalAsFinalAmount();
}

void TDmDocuments::ShowDocuments(bool companyOnly, const std::optional<TDocumentCriteria>& criteria)
{
    QVariantList values;
    QStringList fixed;
    // DocumentCondition builds the filter for this form and company choice and fills values and
    // fixed for it.
    const QString condition = DocumentCondition(Database(), m_frmId, companyOnly, m_context().companyCode,
                                                criteria ? &*criteria : nullptr, values, &fixed);
    // The document shown stays current when the new choice still shows it;
    // otherwise the newest one is.
    const bool had = m_documents->Active() && !m_documents->IsEmpty();
    const int company = had ? m_documents->FieldByName(QStringLiteral("COMPANY_CD"))->AsInteger() : 0;
    const int trnId = had ? m_documents->FieldByName(QStringLiteral("Trn_Id"))->AsInteger() : 0;
    m_documents->SetFilter(condition, values, fixed);
    // Looks up the old document by company, Trn_Id and this form's id. If that fails, or nothing
    // was shown before, it moves to the last record.
    if (m_documents->Active() && !(had && Locate(company, trnId)))
        m_documents->Last();
}

void TDmDocuments::SetOrder(TDocumentOrder order)
{
    // Only the Date order is checked for a physical index. When that index is missing the error is
    // thrown and the current order is kept.
    if (order == TDocumentOrder::Date &&
        !PhysicalIndexExists(Database(), m_documents->Definition(), IndexOf(order)))
        throw VareloError(MissingDateIndexMessage);
    m_documents->SetIndexName(IndexOf(order));
    // m_order changes only after SetIndexName has succeeded.
    m_order = order;
}

bool TDmDocuments::Locate(int company, int trnId)
{
    // FrmId is part of the key because rows of several forms share PRSTRN.
    return m_documents->Locate(QStringLiteral("COMPANY_CD;Trn_Id;FrmId"), {company, trnId, m_frmId});
}

void TDmDocuments::ReferenceDataChanged()
{
    // Clears the cached names and rereads the percents. The table is refreshed only when no edit
    // is pending, so typed changes are not disturbed.
    m_names.Clear();
    *m_vatPercents = ReadVatPercents(Database());
    if (m_documents->Active() && !m_documents->IsEditing())
        m_documents->Refresh();
}

// ---------------------------------------------------------------- lines

void TDmDocuments::InstallLineRules()
{
    TCachedTable* l = m_lines;
    l->OnNewRecord += [this](TEnhDataSet* ds) {
        // A new line takes the current document's Trn_Id. BeginLines posts the document first, so
        // that Trn_Id has been assigned by then.
        ds->FieldByName(QStringLiteral("TrnId"))->SetValue(m_documents->FieldByName(QStringLiteral("Trn_Id"))->Value());
        ds->FieldByName(QStringLiteral("IsDiscountPerc"))->SetValue(false);
        const QString vat = ParameterValue(Database(), Param::VatCode, Param::AppCode).value_or(QString()).trimmed();
        // A default VAT code that is unknown is skipped. A known one fills VatPercent through the
        // category's change handler.
        if (!vat.isEmpty() && VatPercent(vat))
            ds->FieldByName(QStringLiteral("VatCategory"))->SetValue(vat);
    };
    // Any post, delete or cancel of a line sums the lines again into the document.
    auto changed = [this](TEnhDataSet*) { LinesChanged(); };
    l->AfterPost += changed;
    l->AfterDelete += changed;
    l->AfterCancel += changed;
    l->AfterOpen += [this](TEnhDataSet* ds) {
        for (const char* f : {"NetValue", "VatValue", "Total", "DiscountValue"})
            SetFloatFormat(ds->FieldByName(QLatin1String(f)), 2, false, true);
        for (const char* f : {"VatPercent", "DiscountPerc"})
            SetFloatFormat(ds->FieldByName(QLatin1String(f)), 2, false, false);
        for (const char* f : {"Quantity", "UnitPrice"})
            SetFloatFormat(ds->FieldByName(QLatin1String(f)), 3, false, true);
        TField* category = ds->FieldByName(QStringLiteral("VatCategory"));
        category->OnValidate = [this](TField*, const QVariant& value) {
            const QString code = value.toString().trimmed();
            if (!code.isEmpty() && !VatPercent(code))
                throw VareloError(WrongVatCode);
        };
        // An unknown code leaves VatPercent null. The VatPercent change then recomputes the line.
        category->OnChange = [this](TField* f) {
            const std::optional<double> perc = VatPercent(f->AsString());
            m_lines->FieldByName(QStringLiteral("VatPercent"))->SetValue(perc ? QVariant(*perc) : QVariant());
        };

        TField* code = ds->FieldByName(QStringLiteral("MaterCode"));
        code->OnValidate = [this](TField*, const QVariant& value) {
            // Skipped while the change handler writes the chosen code, so that write is not
            // validated a second time.
            if (m_computing)
                return;
            // Cleared before any throw, so that a choice from an earlier attempt is never applied.
            m_chosenMaterial.reset();
            const QString supplier = m_documents->FieldByName(QStringLiteral("Prs_CD"))->AsString().trimmed();
            if (supplier.isEmpty())
                throw VareloError(NoSupplier);
            const QString typed = value.toString().trimmed();
            if (typed.isEmpty())
                return;
            const int matches =
                Database()
                    ->Scalar(Database()->Expand(QStringLiteral(
                                 "SELECT count(*) FROM {MATERIALSREL} WHERE {CD} = ? AND {SupCode} = ?")),
                             {supplier, typed})
                    .toInt();
            // Exactly one supplier mapping accepts the typed code. Zero or several go to
            // OnChooseMaterial.
            if (matches == 1)
                return;
            if (!OnChooseMaterial)
                throw VareloError(QStringLiteral("Ο κωδικός \"%1\" δεν είναι κωδικός υλικού του προμηθευτή").arg(typed));
            const std::optional<QString> chosen = OnChooseMaterial(supplier, typed);
            // An empty or cancelled choice aborts the assignment of the typed code.
            if (!chosen || chosen->trimmed().isEmpty())
                Abort();
            // Kept for OnChange, which writes this code in place of the typed text.
            m_chosenMaterial = chosen->trimmed();
        };
        code->OnChange = [this](TField* f) {
            if (m_computing)
                return;
            // The guard stops the write below from running this handler and OnValidate again. It
            // is restored when the scope ends.
            QScopedValueRollback guard(m_computing, true);
            if (m_chosenMaterial) {
                f->SetValue(*m_chosenMaterial);
                m_chosenMaterial.reset();
            }
            const QString supplier = m_documents->FieldByName(QStringLiteral("Prs_CD"))->AsString().trimmed();
            // The description is looked up by supplier and the code as it now stands in the field.
            const QVariant description = Database()->Scalar(
                Database()->Expand(QStringLiteral("SELECT m.{MaterialDescription} FROM {MATERIALSREL} r "
                                                  "JOIN {MATERIALS} m ON m.{MaterialCode} = r.{MaterialCode} "
                                                  "WHERE r.{CD} = ? AND r.{SupCode} = ?")),
                {supplier, f->AsString().trimmed()});
            m_lines->FieldByName(QStringLiteral("MaterDescr"))->SetValue(description);
        };

        auto amounts = [this](TField*) {
            if (m_computing)
                return;
            ComputeLine();
        };
        for (const char* f : {"VatPercent", "Quantity", "UnitPrice"})
            ds->FieldByName(QLatin1String(f))->OnChange = amounts;
        // Typing a percentage makes the discount a percentage, typing a value
        // makes it a value; the other one is cleared.
        ds->FieldByName(QStringLiteral("DiscountPerc"))->OnChange = [this](TField*) {
            if (m_computing)
                return;
            {
                // The guard stops clearing DiscountValue from running its handler, which would
                // switch the line back to value mode.
                QScopedValueRollback guard(m_computing, true);
                m_lines->FieldByName(QStringLiteral("IsDiscountPerc"))->SetValue(true);
                m_lines->FieldByName(QStringLiteral("DiscountValue"))->Clear();
            }
            ComputeLine();
        };
        ds->FieldByName(QStringLiteral("DiscountValue"))->OnChange = [this](TField*) {
            if (m_computing)
                return;
            {
                // The guard works the same way here, so clearing DiscountPerc does not switch the
                // line to percentage mode.
                QScopedValueRollback guard(m_computing, true);
                m_lines->FieldByName(QStringLiteral("IsDiscountPerc"))->SetValue(false);
                m_lines->FieldByName(QStringLiteral("DiscountPerc"))->Clear();
            }
            ComputeLine();
        };
    };
}

// Recomputes the line only when both quantity and unit price are set. LinesChanged runs either
// way. Example, with values shown before R2: quantity 2 at price 10 gives gross 20; a 10% discount
// gives net 18 and DiscountValue 2; VatPercent 24 gives VAT 4.32 and Total 22.32.
void TDmDocuments::ComputeLine()
{
    TCachedTable* l = m_lines;
    {
        // The guard keeps these field writes from running the amount handlers, which would call
        // ComputeLine again.
        QScopedValueRollback guard(m_computing, true);
        auto field = [l](const char* f) { return l->FieldByName(QLatin1String(f)); };
        if (!field("Quantity")->IsNull() && !field("UnitPrice")->IsNull()) {
            const double gross = R2(field("Quantity")->AsFloat() * field("UnitPrice")->AsFloat());
            double net = gross;
            if (field("IsDiscountPerc")->AsBoolean()) {
                // In percentage mode with no percent, the discount value is cleared and net stays
                // equal to gross.
                if (field("DiscountPerc")->IsNull()) {
                    field("DiscountValue")->Clear();
                } else {
                    net = R2(gross * (100 - field("DiscountPerc")->AsFloat()) / 100);
                    field("DiscountValue")->SetValue(R2(gross - net));
                }
            } else if (!field("DiscountValue")->IsNull()) {
                net = R2(gross - field("DiscountValue")->AsFloat());
            }
            const double vat = R2(field("VatPercent")->AsFloat() * net / 100);
            field("NetValue")->SetValue(net);
            field("VatValue")->SetValue(vat);
            field("Total")->SetValue(R2(vat + net));
        }
    }
    // Called outside the guard, after the scope has restored m_computing.
    LinesChanged();
}

TLineTotals TDmDocuments::LineTotals() const
{
    TLineTotals t;
    TCachedTable* l = m_lines;
    if (!l->Active())
        return t;
    const int net = l->FieldByName(QStringLiteral("NetValue"))->Index();
    const int vat = l->FieldByName(QStringLiteral("VatValue"))->Index();
    const int total = l->FieldByName(QStringLiteral("Total"))->Index();
    auto add = [&](const QVariantList& row) {
        t.net += row.value(net).toDouble();
        t.vat += row.value(vat).toDouble();
        t.total += row.value(total).toDouble();
    };
    const int count = l->RecordCount();
    for (int i = 0; i < count; ++i)
        add(l->RowAt(i)); // the row in edit comes with its current values
    // A row being inserted is added from the active buffer.
    if (l->State() == TDataSetState::Insert)
        add(const_cast<TCachedTable*>(l)->ActiveBuffer());
    // The sums are rounded once, after all rows have been added.
    t.net = R2(t.net);
    t.vat = R2(t.vat);
    t.total = R2(t.total);
    return t;
}

// Writes the line sums into the document. Setting AMNT makes its handler compute VAT from the
// document's code, and the following line then replaces that VAT with the lines' own VAT sum.
void TDmDocuments::LinesChanged()
{
    if (!m_documents->IsEditing())
        return;
    const TLineTotals t = LineTotals();
    m_documents->FieldByName(QStringLiteral("AMNT"))->SetValue(t.net);
    m_documents->FieldByName(QStringLiteral("Vat_amnt"))->SetValue(t.vat);
}

// Leaves the document in Edit with a stored Trn_Id that new lines can refer to. Any pending insert
// or edit is posted first, and then the document is reopened for editing.
void TDmDocuments::BeginLines()
{
    TEnhTable* d = m_documents;
    // Refuses when there is neither a document being inserted nor any document at all.
    if (d->State() != TDataSetState::Insert && d->IsEmpty())
        throw VareloError(QStringLiteral("Δεν υπάρχει παραστατικό για να καταχωρηθούν υλικά"));
    // A document with lines gets its amounts from them: one entered without
    // a net amount starts from what its lines add up to (nothing yet).
    if (d->IsEditing() && d->FieldByName(QStringLiteral("AMNT"))->IsNull())
        LinesChanged();
    if (d->IsEditing())
        d->Post();
    d->Edit();
}

void TDmDocuments::EndLines()
{
    if (m_lines->IsEditing())
        m_lines->Post();
    if (m_documents->IsEditing()) {
        // The guard restores m_skipDuplicateCheck when the post returns or throws.
        QScopedValueRollback skip(m_skipDuplicateCheck, true);
        m_documents->Post();
    }
}

// Earlier unit prices for a material, newest first, leaving out the line exceptInvId. Both forms
// of the condition bind the supplier and then the code before exceptInvId.
QList<TUnitPriceRow> TDmDocuments::UnitPriceHistory(const QString& supplier, const QString& materialCode,
                                                   bool allSuppliers, int exceptInvId) const
{
    if (supplier.trimmed().isEmpty())
        throw VareloError(NoSupplier);
    if (materialCode.trimmed().isEmpty())
        throw VareloError(QStringLiteral("Δεν έχει οριστεί Υλικό"));
    TEnhDatabase* db = Database();
    // With allSuppliers, this finds the material codes the given supplier's code maps to, and
    // lists lines of any supplier whose own code maps to one of them. Otherwise it lists only this
    // supplier's lines with this code.
    const QString which =
        allSuppliers ? QStringLiteral("EXISTS (SELECT 1 FROM {MATERIALSREL} r WHERE r.{CD} = p.{Prs_CD} "
                                      "AND r.{SupCode} = i.{MaterCode} AND r.{MaterialCode} IN "
                                      "(SELECT r2.{MaterialCode} FROM {MATERIALSREL} r2 "
                                      "WHERE r2.{CD} = ? AND r2.{SupCode} = ?))")
                     : QStringLiteral("p.{Prs_CD} = ? AND i.{MaterCode} = ?");
    QSqlQuery q = db->Exec(
        db->Expand(QStringLiteral("SELECT p.{Trn_Dt}, p.{INV_CD}, p.{INV_SER}, p.{INV_AA}, p.{COMPANY_CD}, "
                                  "p.{Prs_CD}, s.{FIRM}, i.{UnitPrice} FROM {INV} i "
                                  "JOIN {PRSTRN} p ON p.{Trn_Id} = i.{TrnId} "
                                  "LEFT JOIN {PERSONS} s ON s.{CD} = p.{Prs_CD} "
                                  "WHERE %1 AND i.{InvId} <> ? ORDER BY p.{Trn_Dt} DESC, i.{InvId} DESC")
                       .arg(which)),
        {supplier.trimmed(), materialCode.trimmed(), exceptInvId});
    QList<TUnitPriceRow> rows;
    while (q.next()) {
        TUnitPriceRow r;
        r.date = q.value(0).toDate();
        r.formCode = q.value(1).toString();
        r.series = q.value(2).toString();
        r.number = q.value(3);
        r.company = q.value(4).toInt();
        r.supplier = q.value(5).toString();
        r.supplierName = q.value(6).toString();
        r.unitPrice = q.value(7).toDouble();
        rows << r;
    }
    return rows;
}

// ---------------------------------------------------------------- look-ups

QString ListKeyField(TDocumentList list)
{
    // Returns the key column for each list: Cd for PayWays, Id for ExpenseTypes and CD for every
    // other list, matching the first column List selects.
    switch (list) {
    case TDocumentList::PayWays:
        return QStringLiteral("Cd");
    case TDocumentList::ExpenseTypes:
        return QStringLiteral("Id");
    default:
        return QStringLiteral("CD");
    }
}

QString ListDescriptionField(TDocumentList list)
{
    // Returns the description column for each list: FIRM for Persons, Dscr for ExpenseTypes and
    // DESCR for every other list, matching the second column List selects.
    switch (list) {
    case TDocumentList::Persons:
        return QStringLiteral("FIRM");
    case TDocumentList::ExpenseTypes:
        return QStringLiteral("Dscr");
    default:
        return QStringLiteral("DESCR");
    }
}

// Builds the query for the chosen list and passes it to CachedList, keyed by the enum's value.
TEnhDataSet* TDmDocuments::List(TDocumentList list)
{
    QString sql;
    QVariantList values;
    switch (list) {
    case TDocumentList::Companies:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {COMPANIS} ORDER BY {CD}");
        break;
    case TDocumentList::Types:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {ACCTRNTB} WHERE {SubSys} = :subsys ORDER BY {DESCR}, {CD}");
        // Transaction types are filtered by subsystem: "2" on the Payments form and "1" on any
        // other.
        values << QString::number(m_frmId == FrmId::Payments ? 2 : 1);
        break;
    case TDocumentList::Persons:
        sql = QStringLiteral("SELECT {CD}, {FIRM}, {AFM} FROM {PERSONS} ORDER BY {CD}");
        break;
    case TDocumentList::Projects:
        // Projects and cost centers are listed only when their FLAGS column is 0.
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {PRJS} WHERE {FLAGS} = 0 ORDER BY {CD}");
        break;
    case TDocumentList::CostCenters:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {CSTCNTR} WHERE {FLAGS} = 0 ORDER BY {CD}");
        break;
    case TDocumentList::FormCodes:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {K_ENTYP} ORDER BY {CD}");
        break;
    case TDocumentList::VatCodes:
        sql = QStringLiteral("SELECT {CD}, {DESCR}, {Perc} FROM {VATACC} ORDER BY {CD}");
        break;
    case TDocumentList::PayWays:
        sql = QStringLiteral("SELECT {Cd}, {DESCR} FROM {PAYWAY} ORDER BY {Cd}");
        break;
    case TDocumentList::Ekko:
        sql = QStringLiteral("SELECT {CD}, {DESCR} FROM {MINCONSTRCOST} ORDER BY {CD}");
        break;
    case TDocumentList::ExpenseTypes:
        sql = QStringLiteral("SELECT {Id}, {Dscr}, {CD} FROM {PRMHLP} WHERE {Category} = '5' ORDER BY {CD}");
        break;
    }
    QVariantMap params;
    if (!values.isEmpty())
        params.insert(QStringLiteral("subsys"), values.first());
    return CachedList(int(list), sql, params);
}

// A blank tax number returns empty without running a query. Ordering by code makes the pick among
// several persons with one tax number the same each time.
QString TDmDocuments::PersonOfTaxNumber(const QString& taxNumber) const
{
    if (taxNumber.trimmed().isEmpty())
        return {};
    return Database()
        ->Scalar(Database()->Expand(QStringLiteral("SELECT {CD} FROM {PERSONS} WHERE {AFM} = ? ORDER BY {CD}")),
                 {taxNumber.trimmed()})
        .toString();
}

QString TDmDocuments::TaxNumberOf(const QString& person) const
{
    // A blank person code returns empty without running a query.
    if (person.trimmed().isEmpty())
        return {};
    return Database()
        ->Scalar(Database()->Expand(QStringLiteral("SELECT {AFM} FROM {PERSONS} WHERE {CD} = ?")), {person.trimmed()})
        .toString();
}

} // namespace varelo
