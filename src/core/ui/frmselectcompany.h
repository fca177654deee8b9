#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QToolBar;

namespace varelo {

class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;
class TEnhTable;

// The company changes only while no child window is open: open windows keep
// the records of the company they were opened for.
bool MaySelectCompany(int openChildWindows);

// Makes a company the one worked on: refuses while child windows are open or
// when the company no longer exists, gives it its missing parameter rows, sets
// the current company of the run and the current-company-only flag. Returns
// the text of the main window's company panel, "<code> : <name>".
QString SelectWorkingCompany(TEnhDatabase* db, int companyCode, int openChildWindows);

// Writes the company panel of the main window; the main window sets it when it
// is created. Empty: no panel to write.
std::function<void(const QString& text)>& CompanyPanelHook();

// "Επιλογή Εταιρείας": the companies, positioned on the current one; the
// selection is offered only while no child window is open.
class TFrmSelectCompany : public QDialog {
    Q_OBJECT
public:
    // openChildWindows tells how many child windows the main window has open.
    TFrmSelectCompany(TEnhDatabase* db, std::function<int()> openChildWindows, QWidget* parent = nullptr);
    ~TFrmSelectCompany() override;

    // "Επιλογή Εταιρείας Εργασίας" on the company of the current row; closes
    // the dialog when done.
    void SelectCurrent();
    void UpdateActions();

    QToolBar* tlbSelect = nullptr;
    QAction* actSelect = nullptr;
    TEnhDBGrid* grdCompanies = nullptr;
    TEnhTable* Companies() const { return m_companies.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TEnhDatabase* m_db;
    std::function<int()> m_openChildWindows;
    std::unique_ptr<TEnhTable> m_companies;
    TEnhDataSource* m_source = nullptr;
};

// Runs the company selection over the main window's child windows.
void SelectCompany();

} // namespace varelo
