#pragma once

#include "frmprojectwork.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QAction;
class QPushButton;

namespace varelo {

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
// project chosen. A new row or a change opens the detail dialog; the copied
// rates and the amounts are not typed. The columns are kept in the section
// "EmployeeTrans".
class TFrmEmployeeTrans : public TFrmProjectWork {
    Q_OBJECT
public:
    explicit TFrmEmployeeTrans(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmEmployeeTrans() override;

    QString IniSection() const override { return QStringLiteral("EmployeeTrans"); }
    TDmEmployeeTrans* Dm() const { return m_dm; }

    TFrmEmployeeTransEdit* Details() const;
    // "Εκτύπωση Κινήσεων": the printout for the project and the row's employee.
    void PrintRows();

    // Replaceable in tests: the printout's criteria window, and the persons
    // window ("Εργαζόμενοι").
    static std::function<void(QWidget* owner, int projectId, int employeeId)>& Printer();
    static std::function<void()>& PersonsWindow();

    QAction* actDetails = nullptr;
    QAction* actEmployees = nullptr;
    QAction* actPrint = nullptr;

protected:
    void UpdateActions() override;
    QDialog* NewDetails() override;
    void PrepareDetails(QDialog* details) override;
    bool EndDateSecond() const override { return true; }

private:
    TDmEmployeeTrans* m_dm;
};

// Opens the window (one instance) on the main database.
void OpenEmployeeTransWindow();

} // namespace varelo
