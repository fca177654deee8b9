#pragma once

#include "masters/prnpersons.h"
#include "ui/criteriadialog.h"
#include "ui/windowmodel.h"

#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace varelo {

class TEnhDatabase;
class TReport;

// Criteria of "Κατάσταση Προσώπων": order, which persons, and whether the
// list's CSV file is written too. Comes back after each preview until "Ακυρο".
class TFrmPrnPersons : public TCriteriaDialog, public IReportCriteria {
    Q_OBJECT
public:
    TFrmPrnPersons(TEnhDatabase* db, QWidget* parent = nullptr);

    TPersonsCriteria Criteria() const;

    // IReportCriteria
    void SetCurrencyCaption(const QString&) override {}
    void RunReport() override;

    // The CSV file to write ("" cancels); a save dialog by default.
    static std::function<QString(QWidget* parent)>& CsvFileChooser();

    QRadioButton* rbByCode = nullptr;
    QRadioButton* rbByName = nullptr;
    QRadioButton* rbByTaxNumber = nullptr;
    QCheckBox* chkAll = nullptr;
    QCheckBox* chkActive = nullptr;
    QCheckBox* chkResponsible = nullptr;
    QCheckBox* chkCsv = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    TEnhDatabase* m_db;
};

// "Εκτύπωση προσώπων": runs the criteria dialog on the main database.
void PrintPersonsList(QWidget* owner = nullptr);

} // namespace varelo
