#pragma once

#include "ui/frmbasic.h"

#include <functional>

class QAction;
class QGridLayout;
class QLayout;

namespace varelo {

class TDBLookupCombo;
class TDBNavigator;
class TEnhDBDateEdit;
class TEnhDBEdit;
class TEnhDBGrid;
class TEnhDBMemo;
class TEnhDataSet;
class TEnhDataSource;
class TEnhPageCtrl;
struct TGridColumn;

// A child window over the rows of one dataset, as the money windows show
// them: the navigator on the tool bar, and a page control with the list
// ("grdList": read-only rows, titles on two lines, its column layout kept
// under the window's section) and the card of the current row. Choosing a
// row (Enter, double click) edits it on the card; a row put into insert or
// edit shows the card with the keys on its first field. The card is laid out
// as labelled rows through the Card… helpers, each bound to a field.
class TFrmListCard : public TFrmBasic {
    Q_OBJECT
public:
    explicit TFrmListCard(QWidget* parent = nullptr);

    TDBNavigator* navigator = nullptr;
    TEnhPageCtrl* pgcMain = nullptr;
    QWidget* tsList = nullptr;
    QWidget* tsCard = nullptr;
    TEnhDBGrid* grdList = nullptr;

    TEnhDataSource* Source() const { return m_source; }
    // The chosen row goes into edit on the card (a row already being edited
    // only shows the card); nothing happens on an empty list.
    void EditRow();

protected:
    // Makes the source over rows, the navigator, the two pages and the list
    // with its columns. Call once, from the subclass's constructor.
    void SetUpListCard(TEnhDataSet* rows, const QString& listCaption, const QString& cardCaption,
                       const QList<TGridColumn>& columns);
    // Where the keys go when the card shows for an insert or an edit.
    void SetFirstCardField(QWidget* field) { m_firstCardField = field; }
    // Shows the card with the keys on focus (when given).
    virtual void ShowCard(QWidget* focus);

    // "Τρέχουσα εταιρεία" on the tool bar: checked as given, toggled by the
    // user through onToggle (refusals shown).
    QAction* AddCompanyOnlyAction(bool checked, std::function<void(bool on)> onToggle);

    // Controls of the card, bound to a field of the rows and named for tests.
    TEnhDBEdit* CardEdit(const char* field, const char* name, bool readOnly = false);
    TEnhDBDateEdit* CardDate(const char* field, const char* name, bool readOnly = false);
    TDBLookupCombo* CardLookup(const char* field, TEnhDataSet* list, const char* key, const char* descr,
                               const char* name);
    TEnhDBMemo* CardMemo(const char* field, const char* name);
    // A labelled row of the card: one control, two side by side, or a layout.
    void AddCardRow(const QString& label, QWidget* field, QWidget* second = nullptr);
    void AddCardRow(const QString& label, QLayout* fields);
    // The last row: a memo that takes the height left.
    void AddCardNotes(const QString& label, QWidget* memo);

private:
    QGridLayout* CardLayout();

    TEnhDataSource* m_source = nullptr;
    QWidget* m_firstCardField = nullptr;
    QGridLayout* m_card = nullptr;
    int m_cardRow = 0;
};

} // namespace varelo
