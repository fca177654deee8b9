/*
 * Rules for payments and the securities that settle them. They compare what a payment is due with
 * what its cash and security rows settle, converting between drachmas and euros. They also tell
 * whether a security is booked to a bank account, which needs both its status and an automatic
 * bank movement under the payment's key. The Check functions throw VareloError with a Greek
 * message to refuse a change and otherwise return without effect.
 */
#include "paymentrules.h"

#include "data/enhdatabase.h"
#include "data/txlock.h"
#include "data/vareloerror.h"
#include "money/currency.h"
#include "money/moneyrows.h"
#include "reportengine/reportformats.h"

#include <QSqlQuery>

namespace varelo {

// For example, net 100, VAT 24 and withheld 4 give 120.
double DueAmount(double net, double vat, double withheld)
{
    return net + vat - withheld;
}

// Converts only when the row's mark and the payment's mark differ: a euro amount on a drachma
// payment is multiplied by DrachmasPerEuro, and the reverse is divided.
double InPaymentCurrency(double amount, const QVariant& rowMark, const QVariant& paymentMark)
{
    const bool euroRow = IsEuroMark(rowMark);
    const bool euroPayment = IsEuroMark(paymentMark);
    if (euroRow == euroPayment)
        return amount;
    return euroPayment ? amount / DrachmasPerEuro : amount * DrachmasPerEuro;
}

double SettledAmount(TEnhDatabase* db, const QVariant& company, const QVariant& trnId, const QVariant& paymentMark)
{
    // A payment without its key has no settling rows yet, so nothing is settled.
    if (company.isNull() || trnId.isNull())
        return 0;
    double settled = 0;
    // Each currency's sum is converted once, then added.
    for (const char* sql : {"SELECT {IsEuroCash}, SUM({Amnt}) FROM {CASHTRN} WHERE {Company_cd} = ? AND {Trn_Id} = ? "
                            "GROUP BY {IsEuroCash}",
                            "SELECT {IsEuroChek}, SUM({Amnt}) FROM {CHKS} WHERE {Company_cd} = ? AND {Trn_Id} = ? "
                            "GROUP BY {IsEuroChek}"}) {
        QSqlQuery q = db->Exec(db->Expand(QString::fromLatin1(sql)), {company, trnId});
        while (q.next())
            settled += InPaymentCurrency(q.value(1).toDouble(), q.value(0), paymentMark);
    }
    return settled;
}

// Agreement is judged by AmountsAgree rather than exact equality, so small rounding differences
// still count as reconciled.
bool IsReconciled(double due, double settled)
{
    return AmountsAgree(due, settled);
}

// Rounded in the document's currency. An overpaid payment proposes 0: due 100 and settled 120 give
// -20, which becomes 0.
double ProposedRemainder(double due, double settled, const QVariant& currencyMark)
{
    const double rest = RoundDocumentAmount(due - settled, currencyMark);
    return rest > 0 ? rest : 0.0;
}

// A deposit is booked at BookedTransfer and any other kind at PaidStatus. A null status is never
// booked.
bool IsBookedStatus(const QVariant& kind, const QVariant& status)
{
    if (status.isNull())
        return false;
    const int s = status.toInt();
    return kind.toString().trimmed() == DepositKind ? s == BookedTransfer : s == PaidStatus;
}

namespace {

// A bank movement written for a security of the payment (not entered by
// hand). Movements carry the payment's key, not the security's.
bool SecurityMovementExists(TEnhDatabase* db, const QVariant& company, const QVariant& trnId)
{
    if (company.isNull() || trnId.isNull())
        return false;
    // Only rows whose CanUpdate is null or false count, so a movement entered by hand does not
    // make a security booked.
    return db->Exists(QStringLiteral("SELECT 1 FROM {BANKS1TRN} WHERE {Company_cd} = ? AND {Trn_Id} = ? "
                                     "AND ({CanUpdate} IS NULL OR {CanUpdate} = ?)"),
                      {company, trnId, false});
}

QString BookedText(const TSecurityRow& security)
{
    return security.kind.trimmed() == DepositKind
               ? QStringLiteral("Η τραπεζική κατάθεση έχει ενημερώσει λογαριασμό τράπεζας")
               : QStringLiteral("Το αξιόγραφο %1 έχει πληρωθεί σε λογαριασμό τράπεζας").arg(security.number.trimmed());
}

} // namespace

// Both parts are required, so a booked status whose movement is gone does not block changes.
bool IsBookedSecurity(TEnhDatabase* db, const TSecurityRow& security)
{
    return IsBookedStatus(security.kind, security.status) &&
           SecurityMovementExists(db, security.company, security.trnId);
}

QList<TSecurityRow> BookedSecuritiesOf(TEnhDatabase* db, const QVariant& company, const QVariant& trnId)
{
    QList<TSecurityRow> booked;
    // The movement is checked first, so a payment without one never queries CHKS.
    if (!SecurityMovementExists(db, company, trnId))
        return booked;
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral("SELECT {Kind}, {Status}, {Aa} FROM {CHKS} "
                                                     "WHERE {Company_cd} = ? AND {Trn_Id} = ? ORDER BY {Id}")),
                           {company, trnId});
    while (q.next()) {
        TSecurityRow s;
        // Only kind, status and number are filled; the other fields keep their defaults.
        s.company = company;
        s.trnId = trnId;
        s.kind = q.value(0).toString();
        s.status = q.value(1);
        s.number = q.value(2).toString();
        if (IsBookedStatus(s.kind, s.status))
            booked << s;
    }
    return booked;
}

// Refuses a booked status typed into the row. It passes when the new status is not booked, or when
// an edit keeps a status that was already booked. An insert with a booked status is always
// refused.
void CheckBookedStatusNotTyped(const QVariant& kind, const QVariant& status, const QVariant& storedKind,
                               const QVariant& storedStatus, bool inserting)
{
    if (!IsBookedStatus(kind, status))
        return;
    if (!inserting && IsBookedStatus(storedKind, storedStatus))
        return;
    throw VareloError(kind.toString().trimmed() == DepositKind
                          ? QStringLiteral("Η μεταφορά ενημερώνει λογαριασμό τράπεζας μόνο με την ενημέρωση από το "
                                           "παράθυρο των αξιογράφων, που γράφει την κίνηση της τράπεζας")
                          : QStringLiteral("Το αξιόγραφο γίνεται πληρωμένο μόνο με την πληρωμή του από το παράθυρο "
                                           "των αξιογράφων, που γράφει την κίνηση της τράπεζας"));
}

void CheckSecurityNotBooked(TEnhDatabase* db, const TSecurityRow& security, bool deleting)
{
    if (!IsBookedSecurity(db, security))
        return;
    // The ending depends on deleting: "cannot be deleted" or "cannot be changed".
    throw VareloError(BookedText(security) + (deleting ? QStringLiteral(" και δεν μπορεί να διαγραφεί.")
                                                       : QStringLiteral(" και δεν μπορεί να αλλάξει.")));
}

void CheckPaymentChangeAllowed(TEnhDatabase* db, const TPaymentRow& stored, const TPaymentRow& edited)
{
    auto differs = [](double a, double b) { return !AmountsAgree(a, b); };
    // Only company, date, type, person and the three amounts count. Amounts compare with
    // AmountsAgree, so a difference within its tolerance is no change.
    const bool changed = stored.company != edited.company || stored.date != edited.date ||
                         stored.type != edited.type || stored.person != edited.person ||
                         differs(stored.net, edited.net) || differs(stored.vat, edited.vat) ||
                         differs(stored.withheld, edited.withheld);
    // An unchanged or unsaved payment passes without a query.
    if (!changed || !stored.HasKey())
        return;
    const QList<TSecurityRow> booked = BookedSecuritiesOf(db, stored.company, stored.trnId);
    if (booked.isEmpty())
        return;
    // Only the first booked security, in Id order, is named in the message.
    const TSecurityRow& s = booked.first();
    const QString what = s.kind.trimmed() == DepositKind
                             ? QStringLiteral("η τραπεζική κατάθεση της κίνησης έχει ενημερώσει λογαριασμό τράπεζας")
                             : QStringLiteral("το αξιόγραφο %1 της κίνησης έχει πληρωθεί σε λογαριασμό τράπεζας")
                                   .arg(s.number.trimmed());
    throw VareloError(QStringLiteral("Η εταιρία, η ημερομηνία, το είδος, το πρόσωπο και τα ποσά της κίνησης δεν "
                                     "μπορούν να αλλάξουν: %1.")
                          .arg(what));
}

void CheckSecurityNumberUnique(TEnhDatabase* db, const QVariant& company, const QString& kind, const QString& number,
                               const QVariant& id, bool locked)
{
    // Deposits carry no number to keep unique.
    if (kind.trimmed() == DepositKind)
        return;
    // When locked, a transaction lock on company, kind and number is taken before the query.
    if (locked)
        LockForTransaction(db, QStringLiteral("CHKS.Aa"), {company, kind.trimmed(), number.trimmed()});
    // A new row (null id) is compared with -1, so every stored row counts. An edited row excludes
    // itself.
    if (db->Exists(QStringLiteral("SELECT 1 FROM {CHKS} WHERE {Company_cd} = ? AND {Kind} = ? AND {Aa} = ? AND {Id} <> ?"),
                   {company, kind.trimmed(), number.trimmed(), id.isNull() ? QVariant(-1) : id}))
        throw VareloError(QStringLiteral("Ο αριθμός του Αξιογράφου υπάρχει ήδη"));
}

std::optional<TIbanBranch> IbanBranch(TEnhDatabase* db, const QString& iban)
{
    const QString text = iban.trimmed();
    // Only Greek IBANs are looked up; the prefix matches in either case.
    if (!text.startsWith(QLatin1String("GR"), Qt::CaseInsensitive))
        return std::nullopt;
    QSqlQuery q = db->Exec(
        db->Expand(QStringLiteral("SELECT {Bank_Name}, {Branch}, {Address} FROM {BanksGR} WHERE {Bank_HEBIC} = ?")),
        {text.mid(4, 7)});
    if (!q.next())
        return std::nullopt;
    return TIbanBranch{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                       q.value(2).toString().trimmed()};
}

QString IbanBranchText(TEnhDatabase* db, const QString& iban)
{
    const std::optional<TIbanBranch> branch = IbanBranch(db, iban);
    // The not-found text is shown in place of the three lines of bank, branch and address.
    if (!branch)
        return QStringLiteral("Δεν βρέθηκε!!");
    return branch->bank + QLatin1Char('\n') + branch->branch + QLatin1Char('\n') + branch->address;
}

} // namespace varelo
