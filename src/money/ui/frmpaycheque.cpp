/*
 * Edits a proposed bank movement that pays a security before it is written. A one-row in-memory
 * dataset holds entry date, type, movement date, bank and notes for the bound widgets. The account
 * lives only in m_movement and in a plain combo whose items carry bank, code and IBAN as a string
 * list. FillAccounts rebuilds that combo whenever the bank field changes, AccountChosen copies the
 * user's pick back into m_movement, and Movement merges m_movement with the row's fields. OkClick
 * commits pending edits, checks the required values by throwing VareloError, and accepts.
 */
#include "frmpaycheque.h"

#include "core/formats.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/field.h"
#include "data/vareloerror.h"
#include "money/dmcheques.h"
#include "ui/dblookupcombo.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/errorhandler.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace varelo {

TFrmPayCheque::TFrmPayCheque(TDmCheques* dm, const TBankMovement& proposal, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_movement(proposal)
{
    setObjectName(QStringLiteral("FrmPayCheque"));
    setWindowTitle(dm->Mode() == TChequeMode::Securities ? QStringLiteral("Πληρωμή Αξιογράφου")
                                                         : QStringLiteral("Τραπεζική μεταφορά"));
    m_values = new TEnhClientDataset(nullptr, this);
    m_values->AddFieldDef(QStringLiteral("In_Date"), TFieldType::Date);
    m_values->AddFieldDef(QStringLiteral("Trn_Cd"), TFieldType::String, 3);
    m_values->AddFieldDef(QStringLiteral("Trn_Dt"), TFieldType::Date);
    m_values->AddFieldDef(QStringLiteral("Banks_Cd"), TFieldType::String, 3);
    m_values->AddFieldDef(QStringLiteral("Notes"), TFieldType::String, 250);
    m_values->CreateDataSet();
    m_values->Append();
    auto set = [this](const char* f, const QVariant& v) { m_values->FieldByName(QLatin1String(f))->SetValue(v); };
    set("In_Date", QDate::currentDate());
    set("Trn_Cd", proposal.type);
    set("Trn_Dt", proposal.date);
    set("Banks_Cd", proposal.account.bank);
    set("Notes", proposal.notes);
    m_source = new TEnhDataSource(m_values, this);

    edInDate = new TEnhDBDateEdit(this);
    edInDate->Bind(m_source, QStringLiteral("In_Date"));
    edInDate->SetReadOnly(true);
    edInDate->setFocusPolicy(Qt::NoFocus);
    cbType = new TDBLookupCombo(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->Bind(m_source, QStringLiteral("Trn_Cd"));
    cbType->SetListSource(dm->List(TChequeList::Types), QStringLiteral("CD"), QStringLiteral("DESCR"));
    edDate = new TEnhDBDateEdit(this);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->Bind(m_source, QStringLiteral("Trn_Dt"));
    cbBank = new TDBLookupCombo(this);
    cbBank->setObjectName(QStringLiteral("cbBank"));
    cbBank->Bind(m_source, QStringLiteral("Banks_Cd"));
    cbBank->SetListSource(dm->List(TChequeList::Banks), QStringLiteral("CD"), QStringLiteral("DESCR"));
    cbAccount = new QComboBox(this);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    cbAccount->setMinimumWidth(320);
    // The amount is only shown; Movement() keeps the proposal's amount from m_movement.
    edAmount = new QLineEdit(FormatFloat(CurrencyAmountFormat(true), proposal.amount), this);
    edAmount->setReadOnly(true);
    edAmount->setAlignment(Qt::AlignRight);
    edNotes = new TEnhDBEdit(this);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    edNotes->Bind(m_source, QStringLiteral("Notes"));
    edIban = new QLineEdit(this);
    edIban->setObjectName(QStringLiteral("edIban"));
    edIban->setReadOnly(true);
    // The security's own bank and account are kept; the user picks them only
    // when it lacks one.
    const bool pick = proposal.account.bank.trimmed().isEmpty() || proposal.account.account.trimmed().isEmpty();
    cbBank->setEnabled(pick);
    cbAccount->setEnabled(pick);
    // The first fill runs before the fieldChanged connection is made and selects the proposal's
    // own account when it is listed under its bank.
    FillAccounts();
    connect(m_values, &TEnhDataSet::fieldChanged, this, [this](TField* f) {
        if (f->FieldName() == QLatin1String("Banks_Cd"))
            FillAccounts();
    });
    // Signals raised while FillAccounts rebuilds the combo are dropped by the m_filling check in
    // AccountChosen.
    connect(cbAccount, &QComboBox::currentIndexChanged, this, [this] { AccountChosen(); });

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Ημ/νία Εισαγωγής"), edInDate);
    form->addRow(QStringLiteral("Κωδικός Κίνησης"), cbType);
    form->addRow(QStringLiteral("Ημ/νία Kίνησης"), edDate);
    form->addRow(QStringLiteral("Τράπεζα"), cbBank);
    form->addRow(QStringLiteral("Κωδικός Λογαριασμού"), cbAccount);
    form->addRow(QStringLiteral("Ποσό"), edAmount);
    form->addRow(QStringLiteral("Σημειώσεις"), edNotes);
    form->addRow(QStringLiteral("IBAN"), edIban);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Ακυρο"), this);
    // OkClick reports a missing value by throwing, so it runs under RunGuarded rather than letting
    // the error leave the slot.
    connect(btnOk, &QPushButton::clicked, this, [this] { RunGuarded([this] { OkClick(); }, this); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The notes' field is long: the dialog keeps a width that fits a screen.
    edNotes->setMinimumWidth(300);
    setFixedWidth(620);
    adjustSize();
    cbType->setFocus();
}

void TFrmPayCheque::FillAccounts()
{
    // m_filling stays true until return, so the currentIndexChanged signals from clear, addItem
    // and setCurrentIndex never reach AccountChosen; the rollback resets it on every exit.
    QScopedValueRollback guard(m_filling, true);
    const QString bank = m_values->FieldByName(QStringLiteral("Banks_Cd"))->AsString().trimmed();
    const QString current = m_movement.account.account;
    const QString currentBank = m_movement.account.bank;
    cbAccount->clear();
    // The blank first item carries an empty list, so index 0 means no account, and value(n) on its
    // data yields empty strings.
    cbAccount->addItem(QString(), QStringList{});
    int chosen = 0;
    for (const TDmCheques::TAccount& a : m_dm->Accounts(bank)) {
        cbAccount->addItem(QStringLiteral("%1  %2  %3  %4").arg(a.bank, a.code, a.number, a.description),
                           QStringList{a.bank, a.code, a.iban});
        // An item is chosen only when both its code and its bank equal those in m_movement.
        if (a.code == current && a.bank == currentBank)
            chosen = cbAccount->count() - 1;
    }
    // An account of another bank is cleared.
    cbAccount->setCurrentIndex(chosen);
    const QStringList data = cbAccount->currentData().toStringList();
    // m_movement.account takes the chosen item's bank and code; the IBAN is only displayed.
    m_movement.account = {data.value(0), data.value(1)};
    edIban->setText(data.value(2));
}

void TFrmPayCheque::AccountChosen()
{
    if (m_filling)
        return;
    const QStringList data = cbAccount->currentData().toStringList();
    // The user's pick replaces the account in m_movement.
    m_movement.account = {data.value(0), data.value(1)};
    edIban->setText(data.value(2));
    // An account chosen with no bank sets the bank.
    TField* bank = m_values->FieldByName(QStringLiteral("Banks_Cd"));
    // Writing the bank can refill the list through the fieldChanged handler, which rewrites
    // m_movement.account. The copy restores the user's pick, and the explicit refill then selects
    // it among the new bank's accounts.
    if (bank->AsString().trimmed().isEmpty() && !data.value(0).isEmpty()) {
        const TBankMovement keep = m_movement;
        bank->SetValue(data.value(0));
        m_movement.account = keep.account;
        FillAccounts();
    }
}

TBankMovement TFrmPayCheque::Movement() const
{
    // Bank, account and amount come from m_movement; the type is trimmed but the notes are kept as
    // typed.
    TBankMovement m = m_movement;
    m.type = m_values->FieldByName(QStringLiteral("Trn_Cd"))->AsString().trimmed();
    m.date = m_values->FieldByName(QStringLiteral("Trn_Dt"))->AsDate();
    m.notes = m_values->FieldByName(QStringLiteral("Notes"))->AsString();
    return m;
}

void TFrmPayCheque::OkClick()
{
    // A box that refuses its text stops OK silently; the dialog stays open.
    for (TEnhDBEdit* box : std::initializer_list<TEnhDBEdit*>{cbType, edDate, cbBank, edNotes})
        if (!box->UpdateRecord())
            return;
    const TBankMovement m = Movement();
    // Each check throws, so only the first missing value is reported, in the order type, date,
    // bank, account.
    auto required = [](const QString& label) {
        throw VareloError(QStringLiteral("Το πεδίο \"%1\" πρέπει να έχει τιμή").arg(label));
    };
    if (m.type.isEmpty())
        required(QStringLiteral("Κωδικός Κίνησης"));
    if (!m.date.isValid())
        required(QStringLiteral("Ημ/νία Kίνησης"));
    // Bank and account are checked on m_movement's account, not on the bank field. With a bank
    // filled in but the blank account item selected, the account's bank is empty, so the "Τράπεζα"
    // message is shown.
    if (m.account.bank.trimmed().isEmpty())
        required(QStringLiteral("Τράπεζα"));
    if (m.account.account.trimmed().isEmpty())
        required(QStringLiteral("Κωδικός Λογαριασμού"));
    accept();
}

} // namespace varelo
