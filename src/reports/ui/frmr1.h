#pragma once

#include "reports/r1criteria.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace varelo {

class TCodeRangeBox;
class TDmReportLists;
class TEnhClientDataset;
class TEnhDBDateEdit;
class TEnhDataSource;
class TEnhDatabase;
class TReport;

// "Κινήσεις Παραστατικών - Ανά Πρόσωπο": the criteria of the document
// movements report per person. "OK" writes the CSV files when asked (once,
// before the preview), shows the report and, once the preview is closed,
// offers to open the files; the window stays with its choices until "Ακυρο".
class TFrmR1 : public QDialog {
    Q_OBJECT
public:
    TFrmR1(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmR1() override;

    // The criteria as the controls hold them.
    TR1Criteria Criteria();
    void OkClick();
    void UpdateControls();

    // Replaceable in tests: the preview, the CSV file's save dialog (an empty
    // answer runs without CSV) and the opening of a written file.
    static std::function<void(TReport& report, QWidget* parent)>& Preview();
    static std::function<QString(QWidget* parent)>& CsvFileChooser();
    static std::function<void(const QString& path)>& OpenFile();

    QCheckBox* chkCompanyOnly = nullptr;
    QCheckBox* chkSummary = nullptr;
    TCodeRangeBox* boxPersons = nullptr;
    TCodeRangeBox* boxProjects = nullptr;
    TCodeRangeBox* boxCostCenters = nullptr;
    TCodeRangeBox* boxTypes = nullptr;
    QGroupBox* grpExpense = nullptr;
    QRadioButton* rbExpenseAll = nullptr;
    QRadioButton* rbExpenseScenario = nullptr;
    QPushButton* btnExpenseScenario = nullptr;
    QLineEdit* edExpenseScenario = nullptr;
    QCheckBox* chkUndetermined = nullptr;
    QCheckBox* chkFrom = nullptr;
    QCheckBox* chkTo = nullptr;
    TEnhDBDateEdit* edFrom = nullptr;
    TEnhDBDateEdit* edTo = nullptr;
    QCheckBox* chkHideConverted = nullptr;
    QCheckBox* chkMaterials = nullptr;
    QCheckBox* chkComments = nullptr;
    QCheckBox* chkCostCenter = nullptr;
    QCheckBox* chkPagePerPerson = nullptr;
    QCheckBox* chkOneColumn = nullptr;
    QSpinBox* spnMargin = nullptr;
    QCheckBox* chkCsv = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void SetExpenseScenario(const QStringList& ids);
    TEnhDatabase* m_db;
    std::unique_ptr<TDmReportLists> m_lists;
    TEnhClientDataset* m_dates = nullptr;
    TEnhDataSource* m_datesSource = nullptr;
    QStringList m_expenseTypes;
};

// Runs the criteria window from the menu.
void OpenPersonMovementsReport();

} // namespace varelo
