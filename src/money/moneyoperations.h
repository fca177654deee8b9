#pragma once

#include "money/dmbankmoves.h"
#include "money/paymentrules.h"

#include <QVariant>

namespace varelo {

class TEnhDatabase;

// A change of several money rows as one named step: its inputs in a small
// struct, its checks, then its writes, all in one transaction that the
// operation owns (joined to the caller's when one is open, as the save of a
// payment with its unit of work is). Run writes everything or nothing; a
// refusal is a VareloError with the Greek message and leaves no row changed.
class TMoneyOperation {
public:
    virtual ~TMoneyOperation() = default;
    void Run(TEnhDatabase* db);

protected:
    // Refusals that need no write; Apply may refuse as well, inside the
    // transaction, for what another workstation could change meanwhile.
    virtual void Check(TEnhDatabase* db) const = 0;
    virtual void Apply(TEnhDatabase* db) = 0;
};

// Pays a security into a bank account (status 9) or books a transfer (a
// deposit, status 1): its status and its bank movement change together,
// once. The movement is written under the security's company.
struct TPayChequeInput {
    QVariant securityId;
    QVariant statusSeen; // the status when the payment was proposed
    int newStatus = 0;
    TBankMovement movement;
};
class TPayCheque : public TMoneyOperation {
public:
    explicit TPayCheque(TPayChequeInput input) : m_in(std::move(input)) {}
    // The bank movement written by Run.
    int MovementId() const { return m_movementId; }

protected:
    void Check(TEnhDatabase* db) const override;
    void Apply(TEnhDatabase* db) override;

private:
    TPayChequeInput m_in;
    int m_movementId = 0;
};

// A stored payment's company, date (whole days), type or person changed:
// every settling row of (before.company, trnId), cash rows first, takes the
// payment's new values.
struct TMovePaymentInput {
    TPaymentLink before;
    TPaymentLink now;
};
class TMovePayment : public TMoneyOperation {
public:
    explicit TMovePayment(TMovePaymentInput input) : m_in(std::move(input)) {}
    // Whether Run changed anything.
    bool Moved() const { return m_moved; }

protected:
    void Check(TEnhDatabase*) const override {}
    void Apply(TEnhDatabase* db) override;

private:
    TMovePaymentInput m_in;
    bool m_moved = false;
};

// A payment deleted: its cash rows, then each security with its attached
// files. Refused, before anything is deleted, while one of the securities
// is booked to a bank account.
struct TDeletePaymentInput {
    QVariant company;
    QVariant trnId;
};
class TDeletePayment : public TMoneyOperation {
public:
    explicit TDeletePayment(TDeletePaymentInput input) : m_in(std::move(input)) {}

protected:
    void Check(TEnhDatabase* db) const override;
    void Apply(TEnhDatabase* db) override;

private:
    TDeletePaymentInput m_in;
};

// A document deleted: its attached files go (unless another company's row
// keeps its number, as imported data may), and the company's delivery notes
// converted into it become free again.
struct TDeleteDocumentInput {
    QVariant company;
    QVariant trnId;
    int registryIndex = 0;  // under which the documents' files are kept
    int deliveryNoteFrm = 0; // the window id of delivery notes
};
class TDeleteDocument : public TMoneyOperation {
public:
    explicit TDeleteDocument(TDeleteDocumentInput input) : m_in(std::move(input)) {}

protected:
    void Check(TEnhDatabase*) const override {}
    void Apply(TEnhDatabase* db) override;

private:
    TDeleteDocumentInput m_in;
};

} // namespace varelo
