#pragma once

#include "core/companies.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QToolBar;

namespace varelo {

class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;
class TDmCodeTable;
class TEnhTable;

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
    TEnhTable* Companies() const { return m_companies; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TEnhDatabase* m_db;
    std::function<int()> m_openChildWindows;
    std::unique_ptr<TDmCodeTable> m_dm;
    TEnhTable* m_companies = nullptr;
    TEnhDataSource* m_source = nullptr;
};

// Runs the company selection over the main window's child windows.
void SelectCompany();

} // namespace varelo
