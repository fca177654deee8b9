#pragma once

#include "frmprojectwork.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QAction;
class QPushButton;

namespace varelo {

class TDmMachineTrans;
class TEnhDBComboBox;
class TEnhDBDateEdit;
class TEnhDBEdit;
class TEnhDataSource;
class TEnhDatabase;
class TFrmMachineTrans;

// "Κίνηση Μηχανήματος Εργολαβίας": one day (or span) of a machine's work on
// the window's project, on the window's own table and rules. Modeless;
// Escape or closing cancels a pending edit, "Αποθήκευση" saves and closes.
class TFrmMachineTransEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFrmMachineTransEdit(TFrmMachineTrans* owner);

    // Reads the choices of machine and responsible again and shows the
    // project in the caption.
    void Prepare();
    // Saves the row; false when it was refused (the message has been shown).
    bool Save();

    TEnhDBDateEdit* edDate = nullptr;
    TEnhDBComboBox* cbMachine = nullptr;
    TEnhDBComboBox* cbResponsible = nullptr;
    TEnhDBDateEdit* edDateEos = nullptr;
    TEnhDBEdit* edWageFactor = nullptr;
    TEnhDBEdit* edOvertimeHours = nullptr;
    TEnhDBEdit* edItineraryCount = nullptr;
    TEnhDBEdit* edItinerary = nullptr;
    TEnhDBEdit* edWage = nullptr;
    TEnhDBEdit* edOvertime = nullptr;
    TEnhDBEdit* edWageCost = nullptr;
    TEnhDBEdit* edOvertimeCost = nullptr;
    TEnhDBEdit* edTotalCost = nullptr;
    TEnhDBEdit* edItineraryCost = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void done(int result) override;

private:
    TFrmMachineTrans* m_owner;
};

// "Ημερήσιες κινήσεις Μηχανημάτων Εργου": the daily work of machines on the
// project chosen, grouped by day, newest first. A new row or a change opens
// the detail dialog; the copied rates and the costs are not typed.
//
// The order and widths of the columns are kept per user in the section
// "MachineTrans" ("Column%d", "Column%dWidth").
class TFrmMachineTrans : public TFrmProjectWork {
    Q_OBJECT
public:
    explicit TFrmMachineTrans(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmMachineTrans() override;

    QString IniSection() const override { return QStringLiteral("MachineTrans"); }
    TDmMachineTrans* Dm() const { return m_dm; }

    TFrmMachineTransEdit* Details() const;
    // "Εκτύπωση Κινήσεων": the printout for the project and the row's machine.
    void PrintRows();

    // Replaceable in tests: the printout's criteria window, and the machines
    // window ("Μηχανήματα").
    static std::function<void(QWidget* owner, int projectId, int machineId)>& Printer();
    static std::function<void()>& MachinesWindow();

    QAction* actDetails = nullptr;
    QAction* actMachines = nullptr;
    QAction* actPrint = nullptr;

protected:
    void UpdateActions() override;
    QDialog* NewDetails() override;
    void PrepareDetails(QDialog* details) override;
    bool EndDateSecond() const override { return true; }

private:
    TDmMachineTrans* m_dm;
};

// Opens the window (one instance) on the main database.
void OpenMachineTransWindow();

} // namespace varelo
