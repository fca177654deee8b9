/*
 * Edits the cheque window's filter criteria held in the session. The constructor copies those
 * criteria into a one-row in-memory dataset that the person, partner and date editors are bound
 * to, and into the account and status combos. ApplyClick commits the editors and writes everything
 * back, while done stores the dates on any close. A fieldChanged handler swaps the dates when the
 * from-date passes the to-date. The data module's mode picks the captions, the status list and
 * whether the partner row shows.
 */
#include "filtercheques.h"

#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/field.h"
#include "ui/dblookupcombo.h"
#include "ui/enhdbdateedit.h"
#include "core/globaldata.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace varelo {

TFilterCheques::TFilterCheques(TDmCheques* dm, QWidget* parent) : TCriteriaDialog(QStringLiteral("Εφαρμογή"), parent)
{
    setObjectName(QStringLiteral("FilterCheques"));
    setWindowTitle(QStringLiteral("Φίλτρα"));
    const bool securities = dm->Mode() == TChequeMode::Securities;
    const TChequeCriteria& c = Global().Session->choices.cheques;
    m_values = new TEnhClientDataset(nullptr, this);
    m_values->AddFieldDef(QStringLiteral("Prs_cd"), TFieldType::String, 6);
    m_values->AddFieldDef(QStringLiteral("Partn_Cd"), TFieldType::String, 6);
    m_values->AddFieldDef(QStringLiteral("FromDate"), TFieldType::Date);
    m_values->AddFieldDef(QStringLiteral("ToDate"), TFieldType::Date);
    m_values->CreateDataSet();
    m_values->Append();
    auto set = [this](const char* f, const QVariant& v) { m_values->FieldByName(QLatin1String(f))->SetValue(v); };
    set("Prs_cd", c.person);
    set("Partn_Cd", c.partner);
    // Invalid dates are not written, so those fields stay null and their editors start empty.
    if (c.from.isValid())
        set("FromDate", c.from);
    if (c.to.isValid())
        set("ToDate", c.to);
    // Posted and then put back into edit, so the bound editors write into the one row while the
    // dialog is open.
    m_values->Post();
    m_values->Edit();
    m_source = new TEnhDataSource(m_values, this);
    auto lookup = [&](const char* field, TChequeList list, const char* descr, const char* name) {
        auto* box = new TDBLookupCombo(this);
        box->setObjectName(QLatin1String(name));
        box->Bind(m_source, QLatin1String(field));
        box->SetListSource(dm->List(list), QStringLiteral("CD"), QLatin1String(descr));
        box->setMinimumWidth(360);
        return box;
    };
    cbPerson = lookup("Prs_cd", TChequeList::Persons, "FIRM", "cbPerson");
    cbPartner = lookup("Partn_Cd", TChequeList::Partners, "Name", "cbPartner");

    cbAccount = new QComboBox(this);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    // The blank first entry, with an empty string as data, means no account; the others carry
    // "bank;code". A stored account that is not listed gives findData −1, which max turns into the
    // blank entry.
    cbAccount->addItem(QString(), QString());
    for (const TDmCheques::TAccount& a : dm->Accounts(QString()))
        cbAccount->addItem(QStringLiteral("%1  %2  %3  %4").arg(a.bank, a.code, a.description, a.number),
                           a.bank + QLatin1Char(';') + a.code);
    cbAccount->setCurrentIndex(std::max(0, cbAccount->findData(c.account.trimmed())));

    cbStatus = new QComboBox(this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    // The blank entry's data is an invalid QVariant, which ApplyClick turns into no status.
    cbStatus->addItem(QString(), QVariant());
    TEnhDataSet* statuses = dm->List(securities ? TChequeList::Statuses : TChequeList::TransferStates);
    // Each status shows code and description, with the trimmed code as an int for data; a code
    // that is not a number becomes 0.
    for (statuses->First(); !statuses->Eof(); statuses->Next())
        cbStatus->addItem(statuses->FieldByName(QStringLiteral("CD"))->AsString() + QStringLiteral("  ") +
                              statuses->FieldByName(QStringLiteral("Dscr"))->AsString(),
                          statuses->FieldByName(QStringLiteral("CD"))->AsString().trimmed().toInt());
    cbStatus->setCurrentIndex(c.status ? std::max(0, cbStatus->findData(*c.status)) : 0);

    const TDateRange range =
        AddDates(securities ? QStringLiteral("Ημερομηνία Λήξης") : QStringLiteral("Ημερομηνία κατάθεσης"), m_source,
                 QStringLiteral("FromDate"), QStringLiteral("ToDate"), false);
    grpDates = range.box;
    edFrom = range.edFrom;
    edTo = range.edTo;
    // Only FromDate and ToDate end in "Date", so only date edits reorder the dates.
    connect(m_values, &TEnhDataSet::fieldChanged, this, [this](TField* f) {
        if (f->FieldName().endsWith(QLatin1String("Date")))
            OrderDates();
    });

    grpType = new QGroupBox(securities ? QStringLiteral("Τύποι") : QStringLiteral("Τύπος"), this);
    rbAll = new QRadioButton(QStringLiteral("Ολα"), grpType);
    rbReceivable = new QRadioButton(securities ? QStringLiteral("Εισπρακτέα") : QStringLiteral("Εισροές"), grpType);
    rbPayable = new QRadioButton(securities ? QStringLiteral("Πληρωτέα") : QStringLiteral("Εκροές"), grpType);
    (c.type == 1 ? rbReceivable : c.type == 2 ? rbPayable : rbAll)->setChecked(true);
    auto* tg = new QVBoxLayout(grpType);
    tg->addWidget(rbAll);
    tg->addWidget(rbReceivable);
    tg->addWidget(rbPayable);

    QFormLayout* form = AddForm();
    form->addRow(QStringLiteral("Πρόσωπο"), cbPerson);
    form->addRow(QStringLiteral("Συνεταίρος"), cbPartner);
    form->addRow(QStringLiteral("Τραπεζικός Λογαριασμός"), cbAccount);
    form->addRow(securities ? QStringLiteral("Κατάσταση Αξιογράφου") : QStringLiteral("Κατάσταση κίνησης"), cbStatus);
    // In transfer mode the partner row is hidden, but ApplyClick still stores its value.
    if (!securities)
        form->setRowVisible(cbPartner, false);

    btnApply = OkButton();
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnCancel = CancelButton();
    auto* groups = new QHBoxLayout;
    groups->addWidget(grpDates, 1);
    groups->addWidget(grpType);
    Body()->addLayout(groups);
    adjustSize();
}

// Returns when either date is empty or they are already in order. Otherwise it swaps them: from 10
// March and to 1 March become 1 March and 10 March. Each SetValue raises fieldChanged and calls
// back in here. The rollback guard holds m_ordering true for the swap so those calls return at
// once, then sets it back to false.
void TFilterCheques::OrderDates()
{
    if (m_ordering)
        return;
    const QDate from = m_values->FieldByName(QStringLiteral("FromDate"))->AsDate();
    const QDate to = m_values->FieldByName(QStringLiteral("ToDate"))->AsDate();
    if (!from.isValid() || !to.isValid() || from <= to)
        return;
    QScopedValueRollback guard(m_ordering, true);
    m_values->FieldByName(QStringLiteral("FromDate"))->SetValue(to);
    m_values->FieldByName(QStringLiteral("ToDate"))->SetValue(from);
}

void TFilterCheques::KeepDates()
{
    TChequeCriteria& c = Global().Session->choices.cheques;
    c.from = m_values->FieldByName(QStringLiteral("FromDate"))->AsDate();
    c.to = m_values->FieldByName(QStringLiteral("ToDate"))->AsDate();
    c.OrderDates();
}

void TFilterCheques::ApplyClick()
{
    // Each bound editor commits its text to the row; the first that refuses ends the click with
    // the dialog open and the criteria unchanged.
    for (TEnhDBEdit* box : std::initializer_list<TEnhDBEdit*>{cbPerson, cbPartner, edFrom, edTo})
        if (!box->UpdateRecord())
            return;
    TChequeCriteria& c = Global().Session->choices.cheques;
    // Codes are stored trimmed; the blank account stores an empty string, and the type stores 1,
    // 2, or 0 for all.
    c.person = m_values->FieldByName(QStringLiteral("Prs_cd"))->AsString().trimmed();
    c.partner = m_values->FieldByName(QStringLiteral("Partn_Cd"))->AsString().trimmed();
    c.account = cbAccount->currentData().toString();
    c.status = cbStatus->currentData().isValid() ? std::optional<int>(cbStatus->currentData().toInt()) : std::nullopt;
    c.type = rbReceivable->isChecked() ? 1 : rbPayable->isChecked() ? 2 : 0;
    accept();
}

// On an accepted close, ApplyClick has already committed the editors. On any other close, the two
// date editors commit here, with their results ignored, so KeepDates reads what was typed. The
// other criteria change only on accept.
void TFilterCheques::done(int result)
{
    // The dates typed are kept whichever way the dialog closes.
    if (result != QDialog::Accepted) {
        edFrom->UpdateRecord();
        edTo->UpdateRecord();
    }
    KeepDates();
    QDialog::done(result);
}

// True only when the user applied the filter.
bool EditChequeFilter(TDmCheques* dm, QWidget* parent)
{
    TFilterCheques dialog(dm, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace varelo
