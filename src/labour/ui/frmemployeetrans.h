#pragma once

#include "ui/frmbasic.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QAction;
class QComboBox;
class QPushButton;

namespace varelo {

class TDBGroupedGrid;
class TDBNavigator;
class TDmEmployeeTrans;
class TEnhDBComboBox;
class TEnhDBDateEdit;
class TEnhDBEdit;
class TEnhDataSource;
class TEnhDatabase;
class TFrmEmployeeTrans;

// "Κίνηση Υπαλλήλου Εργολαβίας": one day (or span) of an employee's work on
// the window's project, on the window's own table and rules. Modeless;
// Escape or closing cancels a pending edit, "Αποθήκευση" saves and closes.
class TFrmEmployeeTransEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEmployeeTransEdit(TFrmEmployeeTrans* owner);

    // Reads the choices of employee and responsible again and shows the
    // project in the caption.
    void Prepare();
    // Saves the row; false when it was refused (the message has been shown).
    bool Save();

    TEnhDBDateEdit* edDate = nullptr;
    TEnhDBComboBox* cbEmployee = nullptr;
    TEnhDBComboBox* cbResponsible = nullptr;
    TEnhDBDateEdit* edDateEos = nullptr;
    TEnhDBEdit* edDayFactor = nullptr;
    TEnhDBEdit* edWagePay = nullptr;
    TEnhDBEdit* edOvertimeHours = nullptr;
    TEnhDBEdit* edOvertimePay = nullptr;
    TEnhDBEdit* edTotalPay = nullptr;
    TEnhDBEdit* edSalary = nullptr;
    TEnhDBEdit* edIka = nullptr;
    TEnhDBEdit* edWage = nullptr;
    TEnhDBEdit* edOvertime = nullptr;
    TEnhDBEdit* edIkaCost = nullptr;
    TEnhDBEdit* edSalaryCost = nullptr;
    TEnhDBEdit* edTotalCost = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void done(int result) override;

private:
    TFrmEmployeeTrans* m_owner;
};

// "Ημερήσιες κινήσεις Υπαλλήλων Εργου": the daily work of employees on the
// project chosen, grouped by day, newest first. A new row or a change opens
// the detail dialog; the copied rates and the amounts are not typed.
//
// The order and widths of the columns are kept per user in the section
// "EmployeeTrans" ("Column%d", "Column%dWidth").
class TFrmEmployeeTrans : public TFrmBasic {
    Q_OBJECT
public:
    explicit TFrmEmployeeTrans(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmEmployeeTrans() override;

    QString IniSection() const override { return QStringLiteral("EmployeeTrans"); }
    // Daily work belongs to projects, not to the working company.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Unaffected; }

    TDmEmployeeTrans* Dm() const { return m_dm; }
    TEnhDataSource* Source() const { return m_source; }
    // The project shown: its id and description (-1 and "" when there is none).
    int ProjectId() const;
    QString ProjectName() const;
    // Shows the rows of a project of the selector.
    void ChooseProject(int index);

    // "Λεπτομέρειες": the detail dialog on the current row.
    void ShowDetails();
    TFrmEmployeeTransEdit* Details() const { return m_details; }
    // "Εκτύπωση Κινήσεων": the printout for the project and the row's employee.
    void PrintRows();

    // Replaceable in tests: the printout's criteria window, and the persons
    // window ("Εργαζόμενοι").
    static std::function<void(QWidget* owner, int projectId, int employeeId)>& Printer();
    static std::function<void()>& PersonsWindow();

    QComboBox* cbProject = nullptr;
    TDBNavigator* navigator = nullptr;
    TDBGroupedGrid* grdRows = nullptr;
    QAction* actDetails = nullptr;
    QAction* actEmployees = nullptr;
    QAction* actPrint = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void WindowClosing() override;

private:
    void FillProjects();
    void UpdateCaption();
    void UpdateActions();
    // A new row or a change opens the dialog, once the row is in its state.
    void StateChanged();
    void LoadColumns();
    void SaveColumns();

    TDmEmployeeTrans* m_dm;
    TEnhDataSource* m_source = nullptr;
    QPointer<TFrmEmployeeTransEdit> m_details;
    bool m_columnsLoaded = false;
    bool m_detailsPending = false;
};

// Opens the window (one instance) on the main database.
void OpenEmployeeTransWindow();

} // namespace varelo
