/*
 * Carries out the money operations that change several tables at once. Run calls Check before
 * opening a transaction, then calls Apply inside it, and commits only when Apply returns. Paying a
 * security sets its status and writes a bank movement. Moving a payment rewrites its cash rows and
 * securities. Deleting a payment removes them along with the securities' files. Deleting a
 * document clears its files and its delivery-note links.
 */
#include "moneyoperations.h"
#include "money/moneyrows.h"

#include "core/attachments.h"
#include "data/enhdatabase.h"
#include "data/vareloerror.h"

#include <QSqlQuery>

namespace varelo {

void TMoneyOperation::Run(TEnhDatabase* db)
{
    // Check runs outside the transaction. An operation that must check again under the transaction
    // repeats the check in Apply, as the payment delete does.
    Check(db);
    TTransaction tx(db);
    Apply(db);
    tx.Commit();
}

// ---------------------------------------------------------------- pay a security

void TPayCheque::Check(TEnhDatabase*) const
{
    if (m_in.securityId.isNull())
        throw VareloError(QStringLiteral("Δεν έχει επιλεγεί αξιόγραφο για πληρωμή"));
    const TBankMovement& m = m_in.movement;
    if (m.type.trimmed().isEmpty())
        throw VareloError(QStringLiteral("Το πεδίο \"Κωδικός Κίνησης\" πρέπει να έχει τιμή"));
    if (m.account.bank.trimmed().isEmpty())
        throw VareloError(QStringLiteral("Το πεδίο \"Τράπεζα\" πρέπει να έχει τιμή"));
    if (m.account.account.trimmed().isEmpty())
        throw VareloError(QStringLiteral("Το πεδίο \"Κωδικός Λογαριασμού\" πρέπει να έχει τιμή"));
}

void TPayCheque::Apply(TEnhDatabase* db)
{
    // Only the status read when the payment was proposed may change: another
    // workstation that paid it meanwhile leaves nothing to do.
    QSqlQuery q = db->Exec(db->Expand(QStringLiteral("UPDATE {CHKS} SET {Status} = ? WHERE {Id} = ? AND {Status} = ?")),
                           {m_in.newStatus, m_in.securityId, m_in.statusSeen});
    // Exactly one row must match. Zero means the status is no longer statusSeen or the security is
    // gone, and the error stops Apply before any bank movement is written.
    if (q.numRowsAffected() != 1)
        throw VareloError(QStringLiteral("Η εγγραφή έχει αλλάξει από άλλο χρήστη"));
    q.finish();
    TBankMovement m = m_in.movement;
    // The movement is booked to the security's own company, read from CHKS, which overrides any
    // company given in the input.
    m.company =
        db->Scalar(db->Expand(QStringLiteral("SELECT {Company_cd} FROM {CHKS} WHERE {Id} = ?")), {m_in.securityId})
            .toInt();
    m_movementId = WriteBankMovement(db, m);
}

// ---------------------------------------------------------------- move a payment

void TMovePayment::Apply(TEnhDatabase* db)
{
    const TPaymentLink& before = m_in.before;
    const TPaymentLink& now = m_in.now;
    // Types and persons are compared trimmed, so padding alone never counts as a move.
    const bool changed = before.company != now.company || before.date != now.date ||
                         before.type.trimmed() != now.type.trimmed() || before.person.trimmed() != now.person.trimmed();
    m_moved = false;
    // Nothing is written when the link is unchanged or the payment has no Trn_Id, and m_moved then
    // stays false.
    if (!changed || before.trnId.isNull())
        return;
    // An invalid date is written as a null typed as a date.
    const QVariant date = now.date.isValid() ? QVariant(now.date) : QVariant(QMetaType(QMetaType::QDate));
    // Both updates use these values: the four new fields, then the old company and Trn_Id that
    // find the rows.
    const QVariantList values{now.company, date, now.type, now.person, before.company, before.trnId};
    db->Exec(db->Expand(QStringLiteral("UPDATE {CASHTRN} SET {Company_cd} = ?, {Trn_Dt} = ?, {Trn_Cd} = ?, {Prs_Cd} = ? "
                                       "WHERE {Company_cd} = ? AND {Trn_Id} = ?")),
             values);
    db->Exec(db->Expand(QStringLiteral("UPDATE {CHKS} SET {Company_cd} = ?, {Trn_Dt} = ?, {Trn_cd} = ?, {Prs_cd} = ? "
                                       "WHERE {Company_cd} = ? AND {Trn_Id} = ?")),
             values);
    m_moved = true;
}

// ---------------------------------------------------------------- delete a payment

void TDeletePayment::Check(TEnhDatabase* db) const
{
    if (m_in.company.isNull() || m_in.trnId.isNull())
        return;
    for (const TSecurityRow& s : BookedSecuritiesOf(db, m_in.company, m_in.trnId))
        CheckSecurityNotBooked(db, s, true);
}

void TDeletePayment::Apply(TEnhDatabase* db)
{
    if (m_in.company.isNull() || m_in.trnId.isNull())
        return;
    // Checked again inside the transaction: another workstation may have
    // paid one of the securities since.
    Check(db);
    QSqlQuery q = db->Exec(
        db->Expand(QStringLiteral("SELECT {Id} FROM {CHKS} WHERE {Company_cd} = ? AND {Trn_Id} = ? ORDER BY {Id}")),
        {m_in.company, m_in.trnId});
    // The security ids are collected before any row is deleted, since they key the attachments
    // removed below.
    QVariantList ids;
    while (q.next())
        ids << q.value(0);
    q.finish();
    db->Exec(db->Expand(QStringLiteral("DELETE FROM {CASHTRN} WHERE {Company_cd} = ? AND {Trn_Id} = ?")),
             {m_in.company, m_in.trnId});
    const TAttachments attachments(db);
    for (const QVariant& id : std::as_const(ids))
        attachments.DeleteOf(SecuritiesRegistryIndex, id.toString());
    db->Exec(db->Expand(QStringLiteral("DELETE FROM {CHKS} WHERE {Company_cd} = ? AND {Trn_Id} = ?")),
             {m_in.company, m_in.trnId});
}

// ---------------------------------------------------------------- delete a document

void TDeleteDocument::Apply(TEnhDatabase* db)
{
    // Runs once the document's own row is gone: any row left with its number
    // is another company's, whose files stay.
    if (!db->Exists(QStringLiteral("SELECT 1 FROM {PRSTRN} WHERE {Trn_Id} = ?"), {m_in.trnId}))
        TAttachments(db).DeleteOf(m_in.registryIndex, m_in.trnId.toString());
    // Delivery notes of this company in form deliveryNoteFrm that point at this document lose that
    // link.
    db->Exec(db->Expand(QStringLiteral("UPDATE {PRSTRN} SET {ConvertedTo} = NULL "
                                       "WHERE {ConvertedTo} = ? AND {FrmId} = ? AND {COMPANY_CD} = ?")),
             {m_in.trnId, m_in.deliveryNoteFrm, m_in.company});
}

} // namespace varelo
