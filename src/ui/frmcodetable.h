#pragma once

#include "frmbasic.h"

#include <QIcon>
#include <functional>
#include <memory>

class QAction;
class QFormLayout;

namespace varelo {

class TDBNavigator;
class TDmCodeTable;
class TEnhDBDateEdit;
class TEnhDBEdit;
class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;
class TEnhPageCtrl;
class TEnhTable;
struct TGridColumn;

// Base of the code-table windows: one table shown as a read-only list
// ("Περιεχόμενα") and as a card ("Λεπτομέρειες"), a record navigator and the
// window's own actions on the tool bar.
// - Inserting or editing turns to the card; inserting focuses the code box,
//   editing the description box. The code box is writable only while inserting.
// - A double click or Enter on the list starts editing.
// - An action added with AddRecordAction is enabled while the table has rows.
// The table and its rules belong to the window's module (TDmCodeTable, or a
// module derived from it); a subclass builds its columns and card, then calls
// OpenTable().
class TFrmCodeTable : public TFrmBasic {
    Q_OBJECT
public:
    // Its rows belong to no company.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Unaffected; }
    TFrmCodeTable(std::unique_ptr<TDmCodeTable> dm, const QString& section, QWidget* parent = nullptr);

    QString IniSection() const override { return m_section; }

    TDmCodeTable* Dm() const { return m_dm; }
    TEnhTable* Table() const;
    TEnhDataSource* Source() const { return m_source; }
    TEnhDatabase* Db() const { return m_db; }

    // Starts editing the current record (the list's double click).
    void EditCurrent();

    TEnhPageCtrl* pgcMain = nullptr;
    QWidget* tsContents = nullptr;
    QWidget* tsDetails = nullptr;
    TEnhDBGrid* grdList = nullptr;
    TDBNavigator* navigator = nullptr;
    TEnhDBEdit* edCode = nullptr;
    TEnhDBEdit* edDescr = nullptr;

protected:
    void SetListColumns(const QList<TGridColumn>& columns, int titleLines = 1);
    void SetListCaption(const QString& caption);
    // The card's form; rows are added in order.
    QFormLayout* Card() const { return m_card; }
    // Adds the code (writable only while inserting) and description boxes.
    TEnhDBEdit* AddCodeEdit(const QString& label, const QString& field = QStringLiteral("CD"), int width = 60);
    TEnhDBEdit* AddDescrEdit(const QString& label, const QString& field = QStringLiteral("DESCR"), int width = 300);
    TEnhDBEdit* AddEdit(const QString& label, const QString& field, int width, const char* name);
    // A date shown read-only (the date of entry).
    TEnhDBDateEdit* AddDateEdit(const QString& label, const QString& field = QStringLiteral("IN_DATE"));
    // A tool-bar action that works on the records: enabled while the table
    // has rows; it runs guarded (a refusal is shown, the window stays).
    QAction* AddRecordAction(const QIcon& icon, const QString& caption, std::function<void()> run, const char* name);
    // A tool-bar action enabled while the table is open.
    QAction* AddAction(const QIcon& icon, const QString& caption, std::function<void()> run, const char* name);
    void OpenTable();
    // Called after every change of state, record or rows.
    virtual void UpdateActions();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowDetails(QWidget* focus);

    TEnhDatabase* m_db;
    QString m_section;
    TDmCodeTable* m_dm;
    TEnhTable* m_table;
    TEnhDataSource* m_source = nullptr;
    QFormLayout* m_card = nullptr;
    QList<QAction*> m_recordActions;
    QList<QAction*> m_openActions;
};

} // namespace varelo
