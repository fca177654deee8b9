#include "paymentrules.h"

#include "core/attachments.h"
#include "data/enhdatabase.h"
#include "data/txlock.h"
#include "data/vareloerror.h"
#include "money/currency.h"

#include <QSqlQuery>

namespace varelo {

double DueAmount(double net, double vat, double withheld)
{
    return net + vat - withheld;
}

double SettledAmount(TEnhDatabase* db, const QVariant& company, const QVariant& trnId)
{
    if (company.isNull() || trnId.isNull())
        return 0;
    const double cash =
        db->Scalar(db->Expand(QStringLiteral("SELECT SUM({Amnt}) FROM {CASHTRN} WHERE {Company_cd} = ? AND {Trn_Id} = ?")),
                   {company, trnId})
            .toDouble();
    const double securities =
        db->Scalar(db->Expand(QStringLiteral("SELECT SUM({Amnt}) FROM {CHKS} WHERE {Company_cd} = ? AND {Trn_Id} = ?")),
                   {company, trnId})
            .toDouble();
    return cash + securities;
}

bool IsReconciled(double due, double settled)
{
    return AmountsAgree(due, settled);
}

double ProposedRemainder(double due, double settled, const QVariant& currencyMark)
{
    const double rest = RoundDocumentAmount(due - settled, currencyMark);
    return rest > 0 ? rest : 0.0;
}

bool IsBookedSecurity(const QVariant& kind, const QVariant& status)
{
    if (status.isNull())
        return false;
    const int s = status.toInt();
    return kind.toString().trimmed() == DepositKind ? s == BookedTransfer : s == PaidStatus;
}

void CheckSecurityNotBooked(const QVariant& kind, const QVariant& status, const QVariant& number, bool deleting)
{
    if (!IsBookedSecurity(kind, status))
        return;
    const QString what = kind.toString().trimmed() == DepositKind
                             ? QStringLiteral("Η τραπεζική κατάθεση έχει ενημερώσει λογαριασμό τράπεζας")
                             : QStringLiteral("Το αξιόγραφο %1 έχει πληρωθεί σε λογαριασμό τράπεζας")
                                   .arg(number.toString().trimmed());
    throw VareloError(what + (deleting ? QStringLiteral(" και δεν μπορεί να διαγραφεί.")
                                       : QStringLiteral(" και δεν μπορεί να αλλάξει.")));
}

void CheckSecurityNumberUnique(TEnhDatabase* db, const QVariant& company, const QString& kind, const QString& number,
                               const QVariant& id, bool locked)
{
    if (kind.trimmed() == DepositKind)
        return;
    if (locked)
        LockForTransaction(db, QStringLiteral("CHKS.Aa"), {company, kind.trimmed(), number.trimmed()});
    if (db->Exists(QStringLiteral("SELECT 1 FROM {CHKS} WHERE {Company_cd} = ? AND {Kind} = ? AND {Aa} = ? AND {Id} <> ?"),
                   {company, kind.trimmed(), number.trimmed(), id.isNull() ? QVariant(-1) : id}))
        throw VareloError(QStringLiteral("Ο αριθμός του Αξιογράφου υπάρχει ήδη"));
}

std::optional<TIbanBranch> IbanBranch(TEnhDatabase* db, const QString& iban)
{
    const QString text = iban.trimmed();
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
    if (!branch)
        return QStringLiteral("Δεν βρέθηκε!!");
    return branch->bank + QLatin1Char('\n') + branch->branch + QLatin1Char('\n') + branch->address;
}

bool CarryPaymentLink(TEnhDatabase* db, const TPaymentLink& before, const TPaymentLink& now)
{
    const bool changed = before.company != now.company || before.date != now.date ||
                         before.type.trimmed() != now.type.trimmed() || before.person.trimmed() != now.person.trimmed();
    if (!changed || before.trnId.isNull())
        return false;
    const QVariant date = now.date.isValid() ? QVariant(now.date) : QVariant(QMetaType(QMetaType::QDate));
    const QVariantList values{now.company, date, now.type, now.person, before.company, before.trnId};
    db->Exec(db->Expand(QStringLiteral("UPDATE {CASHTRN} SET {Company_cd} = ?, {Trn_Dt} = ?, {Trn_Cd} = ?, {Prs_Cd} = ? "
                                       "WHERE {Company_cd} = ? AND {Trn_Id} = ?")),
             values);
    db->Exec(db->Expand(QStringLiteral("UPDATE {CHKS} SET {Company_cd} = ?, {Trn_Dt} = ?, {Trn_cd} = ?, {Prs_cd} = ? "
                                       "WHERE {Company_cd} = ? AND {Trn_Id} = ?")),
             values);
    return true;
}

void DeletePaymentSettlement(TEnhDatabase* db, const QVariant& company, const QVariant& trnId)
{
    if (company.isNull() || trnId.isNull())
        return;
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral("SELECT {Id}, {Kind}, {Status}, {Aa} FROM {CHKS} "
                                                     "WHERE {Company_cd} = ? AND {Trn_Id} = ? ORDER BY {Id}")),
                           {company, trnId});
    QVariantList ids;
    while (q.next()) {
        CheckSecurityNotBooked(q.value(1), q.value(2), q.value(3), true);
        ids << q.value(0);
    }
    q.finish();
    db->Exec(db->Expand(QStringLiteral("DELETE FROM {CASHTRN} WHERE {Company_cd} = ? AND {Trn_Id} = ?")),
             {company, trnId});
    const TAttachments attachments(db);
    for (const QVariant& id : std::as_const(ids))
        attachments.DeleteOf(SecuritiesRegistryIndex, id.toString());
    db->Exec(db->Expand(QStringLiteral("DELETE FROM {CHKS} WHERE {Company_cd} = ? AND {Trn_Id} = ?")),
             {company, trnId});
}

} // namespace varelo
