#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace varelo {

class TEnhDatabase;

// What the "Φίλτρα" dialog asks of the documents shown. An empty code or an
// absent number sets no criterion; a date bound counts only when switched on.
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

// The choices every document window shares until the program ends: the
// "Κινήσεις επιλεγμένης εταιρίας" toggle (on after login) and the filter
// criteria with the dates last typed.
struct TDocumentChoices {
    bool companyOnly = true;
    TDocumentCriteria criteria;
    bool datesKept = false; // the dialog ran once: its dates start from criteria
};
TDocumentChoices& DocumentChoices();
// Back to the state after login.
void ResetDocumentChoices();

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
// The cash window's criteria with the dates and boxes last used, kept until
// the program ends (the company toggle is DocumentChoices().companyOnly).
struct TCashChoices {
    TCashCriteria criteria;
    bool datesKept = false;
};
TCashChoices& CashChoices();

// The condition (with "{Name}" identifiers expanded) and its values that
// limit PRSTRN to the rows a window shows: its FrmId, the company when
// companyOnly, and the criteria when given. fixed (when given) receives the
// fields the condition holds to one value.
QString DocumentCondition(TEnhDatabase* db, int frmId, bool companyOnly, int companyCode,
                          const TDocumentCriteria* criteria, QVariantList& values, QStringList* fixed = nullptr);

} // namespace varelo
