#pragma once

namespace varelo {

// Rounds a document amount (VAT, gross amount, withholding) to `decimals`
// decimals, 2 in euro mode and 0 in drachma mode. A small bias, applied with
// the value's sign, lifts values stored just below the half (2.675 is held as
// 2.67499999...) to the side they were written on, the same for a credit note
// as for its invoice. Negative decimals round to tens, hundreds and so on
// without bias; a half there goes away from zero.
double RoundToDecimals(double value, int decimals);

// Multiplies by 10^decimals, adds 0.5001 with the value's sign, truncates
// toward zero and divides back: material lines, totals, labour and payroll.
double RoundAmount(double value, int decimals);

} // namespace varelo
