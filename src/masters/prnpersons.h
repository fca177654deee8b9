#pragma once

#include "reportengine/report.h"

#include <QList>
#include <QString>

namespace varelo {

class TEnhDatabase;

// What the persons list prints: its order and which persons.
struct TPersonsCriteria {
    enum TOrder { ByCode, ByName, ByTaxNumber };
    TOrder order = ByCode;
    // Neither ticked: every person ("Ολοι"). Ticked together they combine
    // with OR: persons that are active, responsible or both.
    bool activeOnly = false;
    bool responsibleOnly = false;

    // "Κατάσταση Προσώπων", with "-" and the caption of each narrowing box.
    QString Title() const;
};

// One person as the list prints it.
struct TPersonListRow {
    QString code, firm, taxNumber, taxOffice, contact;
    QString street, streetNo, city, zip;
    QString tel1, tel2, fax, email;
    QString category; // the category's description
    QString comments;
    bool active = false;
    bool responsible = false;
};

// The persons of the criteria in their order.
QList<TPersonListRow> ListPersons(TEnhDatabase* db, const TPersonsCriteria& criteria);

// "Κατάσταση Προσώπων": one framed entry of two lines per person, on landscape pages.
//     const TPersonsCriteria criteria{TPersonsCriteria::ByName, true, false};
//     TPrnPersons printout(criteria.Title());
//     printout.SetSource(TPrnPersons::PersonRows(db, criteria)); // read as the pages are laid out
//     TPrnPersons::WriteCsv(db, criteria, path);                 // when asked for
//     ShowPreview(printout, this);
class TPrnPersons : public TReport {
public:
    explicit TPrnPersons(const TReportContext& context, const QString& title = QStringLiteral("Κατάσταση Προσώπων"));

    static TReportTable Rows(const QList<TPersonListRow>& persons);
    // The persons of the criteria, read from the database as the pages are laid out.
    static std::unique_ptr<TReportSource> PersonRows(TEnhDatabase* db, const TPersonsCriteria& criteria);

    // The list's own CSV file (";", code page 1253, fields quoted where
    // needed): the line ";;;" and the title, the heading line, then one line
    // per person, street and number run together.
    static void WriteCsv(const QList<TPersonListRow>& persons, const QString& title, const QString& path);
    // The same for the persons of the criteria, read one by one from the database.
    static void WriteCsv(TEnhDatabase* db, const TPersonsCriteria& criteria, const QString& path);
    static QStringList CsvHeadings();
};

} // namespace varelo
