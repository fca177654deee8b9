#pragma once

#include "ui/frmbasic.h"

#include <QList>
#include <QPointer>
#include <functional>

class QComboBox;
class QDialog;

namespace varelo {

class TDBGroupedGrid;
class TDBNavigator;
class TEnhDataSource;
class TEnhTable;
struct TGridColumn;

// What the daily-work windows of employees, machines and crews share: the
// project selector on the tool bar, the navigator, and the rows of the chosen
// project in a grid grouped and shaded by day, newest first. The caption
// names the project; the order and widths of the columns are kept in the
// window's section of the settings file ("Column%d", "Column%dWidth").
//
// A window builds itself in three steps: the constructor, SetUpProjectWork
// with its module's table (the selector and navigator go on the tool bar,
// the grid is made), its own actions and grid settings, then
// StartProjectWork with the columns, which shows the first project.
class TFrmProjectWork : public TFrmBasic {
    Q_OBJECT
public:
    // Daily work belongs to projects, not to the working company.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Unaffected; }

    TEnhDataSource* Source() const { return m_source; }
    // The project shown: its id and description (-1 and "" when there is none).
    int ProjectId() const;
    QString ProjectName() const;
    // Shows the rows of a project of the selector; a row half entered on the
    // project shown is saved first (a refusal keeps it, and the project).
    void ChooseProject(int index);
    // "Λεπτομέρειες": the detail dialog on the current row, for a window
    // whose rows are entered in one (centred on the window, modeless).
    void ShowDetails();

    QComboBox* cbProject = nullptr;
    TDBNavigator* navigator = nullptr;
    TDBGroupedGrid* grdRows = nullptr;

protected:
    // caption: the window's title, "%1" standing for the project.
    TFrmProjectWork(const QString& caption, QWidget* parent);

    // open shows a project's rows; shown tells the project shown.
    void SetUpProjectWork(TEnhTable* rows, std::function<void(int projectId)> open, std::function<int()> shown);
    void StartProjectWork(const QList<TGridColumn>& columns);

    // The window's actions follow the rows (a move, a project chosen, an
    // edit started or ended).
    virtual void UpdateActions() {}
    // The detail dialog of a window whose rows are entered in one, made on
    // first use (its focus proxy takes the focus when it shows); without one
    // the rows are typed in the grid. A new row or a change opens it once
    // the row is in its state.
    virtual QDialog* NewDetails() { return nullptr; }
    // Readies the dialog for the current row: its lists, its caption.
    virtual void PrepareDetails(QDialog* details) {}
    QDialog* DetailsDialog() const { return m_details; }
    // Whether a stored layout without the end date gets it second (a layout
    // kept before the column was there).
    virtual bool EndDateSecond() const { return false; }

    // The rules' messages use a carriage return between their lines.
    static QString Lines(QString text);

    void showEvent(QShowEvent* event) override;
    void WindowClosing() override;

private:
    void RowStateChanged();
    void FillProjects();
    void LoadColumns();
    void SaveColumns();

    QString m_caption;
    TEnhTable* m_rows = nullptr;
    TEnhDataSource* m_source = nullptr;
    std::function<void(int)> m_open;
    std::function<int()> m_shown;
    QPointer<QDialog> m_details;
    bool m_detailsPending = false;
    bool m_columnsLoaded = false;
};

} // namespace varelo
