/*
 * Lays out a list/card window over one dataset. SetUpListCard creates the data source, navigator,
 * two pages and the read-only list. The source's insert and edit handlers, and the list's row
 * choice through EditRow, all lead to the card with the focus on the first card field. The Card…
 * helpers create bound controls on the card page, and AddCardRow/AddCardNotes place them, with
 * their labels, in a two-column grid filled row by row.
 */
#include "frmlistcard.h"

#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "ui/datasetmodel.h"
#include "ui/dblookupcombo.h"
#include "ui/dbnavigator.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhdbmemo.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

TFrmListCard::TFrmListCard(QWidget* parent) : TFrmBasic(parent) {}

void TFrmListCard::SetUpListCard(TEnhDataSet* rows, const QString& listCaption, const QString& cardCaption,
                                 const QList<TGridColumn>& columns)
{
    m_source = new TEnhDataSource(rows, this);
    // Until SetFirstCardField is called the field is null and ShowCard sets no focus.
    m_source->AfterInsert += [this](TEnhDataSet*) { ShowCard(m_firstCardField); };
    m_source->AfterEdit += [this](TEnhDataSet*) { ShowCard(m_firstCardField); };

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    tlbStd->addSeparator();

    pgcMain = new TEnhPageCtrl(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsList = new QWidget;
    tsCard = new QWidget;
    pgcMain->addTab(tsList, listCaption);
    pgcMain->addTab(tsCard, cardCaption);

    grdList = new TEnhDBGrid(tsList);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetReadOnly(true);
    grdList->SetRowSelect(true);
    grdList->SetTitleLines(2);
    // IniSection() is virtual. Called from the subclass's constructor it resolves to that
    // subclass, so the list's layout goes under its section.
    grdList->SetLayoutSection(IniSection());
    grdList->SetColumns(columns);
    grdList->SetDataSource(m_source);
    grdList->OnRowChosen = [this](TEnhDBGrid*) { EditRow(); };
    auto* listLayout = new QVBoxLayout(tsList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(grdList);
}

void TFrmListCard::ShowCard(QWidget* focus)
{
    pgcMain->SetActivePage(tsCard);
    if (focus)
        focus->setFocus();
}

void TFrmListCard::EditRow()
{
    RunGuarded(
        [this] {
            // The dataset is read from the source on each call. A row already in edit only shows
            // the card; otherwise the AfterEdit handler shows it.
            TEnhDataSet* rows = m_source->DataSet();
            if (rows->IsEmpty())
                return;
            if (rows->IsEditing())
                ShowCard(m_firstCardField);
            else
                rows->Edit();
        },
        this);
}

QAction* TFrmListCard::AddCompanyOnlyAction(bool checked, std::function<void(bool on)> onToggle)
{
    QAction* a = tlbStd->addAction(QStringLiteral("Τρέχουσα εταιρεία"));
    a->setObjectName(QStringLiteral("actCompanyOnly"));
    a->setToolTip(QStringLiteral("Μόνο στη τρέχουσα εταιρεία"));
    a->setCheckable(true);
    a->setChecked(checked);
    connect(a, &QAction::triggered, this,
            [this, onToggle = std::move(onToggle)](bool on) { RunGuarded([&onToggle, on] { onToggle(on); }, this); });
    return a;
}

TEnhDBEdit* TFrmListCard::CardEdit(const char* field, const char* name, bool readOnly)
{
    auto* e = new TEnhDBEdit(tsCard);
    e->setObjectName(QLatin1String(name));
    e->Bind(m_source, QLatin1String(field));
    e->SetReadOnly(readOnly);
    return e;
}

TEnhDBDateEdit* TFrmListCard::CardDate(const char* field, const char* name, bool readOnly)
{
    auto* e = new TEnhDBDateEdit(tsCard);
    e->setObjectName(QLatin1String(name));
    e->Bind(m_source, QLatin1String(field));
    e->SetReadOnly(readOnly);
    return e;
}

TDBLookupCombo* TFrmListCard::CardLookup(const char* field, TEnhDataSet* list, const char* key, const char* descr,
                                        const char* name)
{
    auto* c = new TDBLookupCombo(tsCard);
    c->setObjectName(QLatin1String(name));
    c->Bind(m_source, QLatin1String(field));
    c->SetListSource(list, QLatin1String(key), QLatin1String(descr));
    return c;
}

TEnhDBMemo* TFrmListCard::CardMemo(const char* field, const char* name)
{
    auto* m = new TEnhDBMemo(tsCard);
    m->setObjectName(QLatin1String(name));
    m->Bind(m_source, QLatin1String(field));
    return m;
}

// Created on the first card row. Column 1 stretches, so controls take the width left while labels
// keep their natural size.
QGridLayout* TFrmListCard::CardLayout()
{
    if (!m_card) {
        m_card = new QGridLayout(tsCard);
        m_card->setColumnStretch(1, 1);
    }
    return m_card;
}

void TFrmListCard::AddCardRow(const QString& label, QWidget* field, QWidget* second)
{
    QGridLayout* g = CardLayout();
    auto* l = new QLabel(label, tsCard);
    // Making the control the label's buddy lets the label's mnemonic reach it, and ControlCaption
    // takes its caption from that label.
    l->setBuddy(field);
    g->addWidget(l, m_cardRow, 0);
    if (second) {
        auto* h = new QHBoxLayout;
        h->addWidget(field, 1);
        // Both controls get equal stretch, so each takes half of the row.
        h->addWidget(second, 1);
        g->addLayout(h, m_cardRow, 1);
    } else {
        g->addWidget(field, m_cardRow, 1);
    }
    ++m_cardRow;
}

void TFrmListCard::AddCardRow(const QString& label, QLayout* fields)
{
    QGridLayout* g = CardLayout();
    g->addWidget(new QLabel(label, tsCard), m_cardRow, 0);
    // This label gets no buddy. The row counter moves on after the layout is placed.
    g->addLayout(fields, m_cardRow++, 1);
}

void TFrmListCard::AddCardNotes(const QString& label, QWidget* memo)
{
    QGridLayout* g = CardLayout();
    auto* l = new QLabel(label, tsCard);
    l->setBuddy(memo);
    // The label stays at the top of the tall row. The row stretch makes this row alone take the
    // card's spare height, as the rows added earlier carry none.
    g->addWidget(l, m_cardRow, 0, Qt::AlignTop);
    g->addWidget(memo, m_cardRow, 1);
    g->setRowStretch(m_cardRow++, 1);
}

} // namespace varelo
