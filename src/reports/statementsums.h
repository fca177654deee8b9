#pragma once

#include <QVariant>

namespace varelo {

// The two sides of the statements: a document whose type credits the person
// (Prs 1) goes to the credit side, one that debits him (Prs 0) to the debit
// side, each with its net amount and VAT; a type without an effect (or none
// found) leaves the document's sides at 0.
struct TSides {
    double debit = 0;
    double credit = 0;
    double debitVat = 0;
    double creditVat = 0;

    void Add(const TSides& other);
    void Reset() { *this = TSides{}; }
    // Printed under the debit side with its sign reversed.
    double GrossDebit() const { return -(debit + debitVat); }
    double GrossCredit() const { return credit + creditVat; }
    double AmountBalance() const { return credit - debit; }
    double VatBalance() const { return creditVat - debitVat; }
    double Balance() const { return credit + creditVat - debit - debitVat; }
};

// A document's sides in the printout's currency (amounts times the factor).
TSides DocumentSides(const QVariant& typeEffect, double amount, double vat, double factor);

// The sums of a statement at its three levels: person, company, report.
struct TLevelSums {
    TSides person;
    TSides company;
    TSides report;
    void Reset() { person.Reset(), company.Reset(), report.Reset(); }
};

} // namespace varelo
