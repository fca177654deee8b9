#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace varelo {

// What the money windows remember of their last "Φίλτρα" until the user logs
// out. Plain values kept in the session context, so that a window, its data
// module and its printout read the same choice.

// What the documents' "Φίλτρα" asks of the documents shown. An empty code or
// an absent number sets no criterion; a date bound counts only when switched
// on.
struct TDocumentCriteria {
    QString project;
    QString person;
    QString type;
    std::optional<int> number;
    bool fromOn = false;
    bool toOn = false;
    QDate from;
    QDate to;

    // As the dialog applies them: a number stands alone with the dates, the
    // person, project and type being cleared; without one the three apply.
    TDocumentCriteria Applied() const;
};

// The criteria every document window shares, with the dates last typed.
struct TDocumentChoices {
    TDocumentCriteria criteria;
    bool datesKept = false; // the dialog ran once: its dates start from criteria
};

// What the cash window's "Φίλτρα" asks: partner, person and type codes (empty:
// any) and the date bounds with their boxes.
struct TCashCriteria {
    QString partner;
    QString person;
    QString type;
    bool fromOn = false;
    bool toOn = false;
    QDate from;
    QDate to;
};
struct TCashChoices {
    TCashCriteria criteria;
    bool datesKept = false;
};

// "Φίλτρα" of the securities: each criterion counts when set. The type is 0
// all, 1 receivable (inflows), 2 payable (outflows); the account is the
// bank code, ";" and the account code.
struct TChequeCriteria {
    QString person;
    QString partner;
    QDate from;
    QDate to;
    int type = 0;
    QString account;
    std::optional<int> status;

    // The dates in order: a from-date after the to-date is exchanged with it.
    void OrderDates();
};

// All the remembered choices of the money windows; a new login starts from
// these defaults.
struct TWindowChoices {
    TDocumentChoices documents;
    TCashChoices cash;
    TChequeCriteria cheques;
};

} // namespace varelo
