#pragma once

#include <QString>

namespace varelo {

// Kinds of a security (CHKS.Kind), the codes of the value list
// ValueList::SecurityKinds. A deposit is a bank transfer: it has no number.
inline const QString PromissoryNoteKind = QStringLiteral("0");
inline const QString ChequeKind = QStringLiteral("1");
inline const QString DepositKind = QStringLiteral("2");

// CHKS.Status of a security paid through the securities window, and of a
// deposit whose account was updated (a booked transfer). Either is final:
// the row and its payment are not changed or deleted any more.
constexpr int PaidStatus = 9;
constexpr int BookedTransfer = 1;

// Registry entries of the money tables whose rows carry attached files.
constexpr int CashRegistryIndex = 3;
constexpr int SecuritiesRegistryIndex = 4;
constexpr int DocumentsRegistryIndex = 17;
constexpr int BankMovesRegistryIndex = 22;

// The date order of the documents and of the cash book chosen while the
// database lacks the table's date index.
inline const QString MissingDateIndexMessage = QStringLiteral(
    "Δεν έχει οριστεί αυτός ο Δείκτης ταξινόμησης.\rΕκτελέστε την εργασία Λειτουργίες >> Αναδημιουργία "
    "Δεικτών >> και επιλέξτε το αρχείο \"Κινήσεις Προσώπων\"");

} // namespace varelo
