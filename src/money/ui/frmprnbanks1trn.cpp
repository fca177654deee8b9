/*
 * Collects bank-statement criteria and previews the statement. A one-row dataset holds bank,
 * account code, account number and the two dates, bound to three lookup combos and to the date
 * range built by AddDates. A fieldChanged handler keeps the three account fields consistent, and
 * an event filter lets Delete clear a combo. Criteria turns the row and the check boxes into a
 * TBankStatementCriteria, and OkClick builds the printout and passes it to the replaceable Preview
 * function without closing the dialog. The dialog owns its own TDmBankMoves.
 */
#include "frmprnbanks1trn.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/field.h"
#include "money/dmbankmoves.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/dblookupcombo.h"
#include "ui/enhdbdateedit.h"
#include "ui/errorhandler.h"
#include "core/globaldata.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace varelo {

// The function-local static is created once. Assigning to the returned reference replaces the
// preview for every later OK, and the default only calls ShowPreview.
std::function<void(TReport&, QWidget*)>& TFrmPrnBanks1Trn::Preview()
{
    static std::function<void(TReport&, QWidget*)> preview = [](TReport& report, QWidget* parent) {
        ShowPreview(report, parent);
    };
    return preview;
}

TFrmPrnBanks1Trn::TFrmPrnBanks1Trn(TEnhDatabase* db, QWidget* parent)
    : TCriteriaDialog(QStringLiteral("ΟΚ"), parent), m_db(db), m_dm(std::make_unique<TDmBankMoves>(db, Global().Session))
{
    setObjectName(QStringLiteral("FrmPrnBanks1Trn"));
    setWindowTitle(QStringLiteral("Τραπεζικοί λογαριασμοί - Επιλογή"));
    // The dates start as ThisYear's bounds; the check boxes keep whatever AddDates gives them.
    const TBankStatementCriteria start = TBankStatementCriteria::ThisYear();
    m_values = new TEnhClientDataset(nullptr, this);
    m_values->AddFieldDef(QStringLiteral("Bank"), TFieldType::String, 3);
    m_values->AddFieldDef(QStringLiteral("Account"), TFieldType::String, 2);
    m_values->AddFieldDef(QStringLiteral("AccountNo"), TFieldType::String, 14);
    m_values->AddFieldDef(QStringLiteral("FromDate"), TFieldType::Date);
    m_values->AddFieldDef(QStringLiteral("ToDate"), TFieldType::Date);
    m_values->CreateDataSet();
    m_values->Append();
    m_values->FieldByName(QStringLiteral("FromDate"))->SetValue(start.from);
    m_values->FieldByName(QStringLiteral("ToDate"))->SetValue(start.to);
    m_values->Post();
    m_values->Edit();
    m_source = new TEnhDataSource(m_values, this);

    auto lookup = [&](const char* field, TEnhDataSet* list, const char* key, const char* descr, const char* name) {
        auto* c = new TDBLookupCombo(this);
        c->setObjectName(QLatin1String(name));
        c->Bind(m_source, QLatin1String(field));
        c->SetListSource(list, QLatin1String(key), QLatin1String(descr));
        // The dialog filters each combo's events, so eventFilter sees Delete pressed in any of the
        // three.
        c->installEventFilter(this);
        return c;
    };
    cbBank = lookup("Bank", m_dm->List(TBankList::Banks), "CD", "DESCR", "cbBank");
    // Both account combos share one list; the code combo is keyed by Cd and the number combo by
    // Account.
    TEnhDataSet* accounts = m_dm->AccountsOf(QString());
    cbAccount = lookup("Account", accounts, "Cd", "DESCR", "cbAccount");
    cbAccountNo = lookup("AccountNo", accounts, "Account", "DESCR", "cbAccountNo");
    // The accounts are those of the bank; code and number name the same
    // account, so choosing one clears the other.
    connect(m_values, &TEnhDataSet::fieldChanged, this, [this](TField* f) {
        if (m_syncing)
            return;
        // The Clear() calls below raise fieldChanged again, and m_syncing makes those nested calls
        // return early. Choosing Account "02" clears AccountNo, and that clear does not go on to
        // clear Account.
        QScopedValueRollback sync(m_syncing, true);
        const QString name = f->FieldName();
        if (name == QLatin1String("Bank")) {
            // The call's result is unused here; it is made with the bank just chosen, and both
            // account fields are then emptied.
            m_dm->AccountsOf(f->AsString());
            m_values->FieldByName(QStringLiteral("Account"))->Clear();
            m_values->FieldByName(QStringLiteral("AccountNo"))->Clear();
        } else if (name == QLatin1String("Account") && !f->IsNull()) {
            m_values->FieldByName(QStringLiteral("AccountNo"))->Clear();
        } else if (name == QLatin1String("AccountNo") && !f->IsNull()) {
            m_values->FieldByName(QStringLiteral("Account"))->Clear();
        }
    });

    const TDateRange range = AddDates(QStringLiteral("Ημερομηνία "), m_source, QStringLiteral("FromDate"),
                                      QStringLiteral("ToDate"), true);
    QGroupBox* dates = range.box;
    chkFrom = range.chkFrom;
    chkTo = range.chkTo;
    edFrom = range.edFrom;
    edTo = range.edTo;
    chkTotalsOnly = new QCheckBox(QStringLiteral("Συγκεντρωτική"), this);
    chkTotalsOnly->setObjectName(QStringLiteral("chkTotalsOnly"));
    chkPagePerAccount = new QCheckBox(QStringLiteral("Αλλαγή Σελίδας Ανά Λογαριασμό"), this);
    chkPagePerAccount->setObjectName(QStringLiteral("chkPagePerAccount"));

    QFormLayout* form = AddForm();
    form->addRow(QStringLiteral("Τράπεζα"), cbBank);
    form->addRow(QStringLiteral("Κωδικός Λογαριασμού"), cbAccount);
    form->addRow(QStringLiteral("Αριθμός Λογαριασμού"), cbAccountNo);

    btnOk = OkButton();
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = CancelButton();
    Body()->addWidget(dates);
    Body()->addWidget(chkTotalsOnly);
    Body()->addWidget(chkPagePerAccount);
    setMinimumWidth(460);
    adjustSize();
}

TFrmPrnBanks1Trn::~TFrmPrnBanks1Trn() = default;

bool TFrmPrnBanks1Trn::eventFilter(QObject* watched, QEvent* event)
{
    // Delete clears a drop-down.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        (watched == cbBank || watched == cbAccount || watched == cbAccountNo)) {
        // The cast holds because the filter only gets here for the three lookup combos.
        auto* box = static_cast<TDBLookupCombo*>(watched);
        RunGuarded([box] { box->Field()->Clear(); }, this);
        // Returning true keeps the combo itself from handling the Delete key.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TBankStatementCriteria TFrmPrnBanks1Trn::Criteria()
{
    TBankStatementCriteria c;
    c.bank = m_values->FieldByName(QStringLiteral("Bank"))->AsString().trimmed();
    c.account = m_values->FieldByName(QStringLiteral("Account"))->AsString().trimmed();
    const QString number = m_values->FieldByName(QStringLiteral("AccountNo"))->AsString().trimmed();
    // A number chosen without a code is turned into the code by locating it in the bank's
    // accounts. Without a bank, the number is not used and c.account stays empty.
    if (c.account.isEmpty() && !number.isEmpty() && !c.bank.isEmpty()) {
        // An account chosen by its number: its code within the bank.
        TEnhDataSet* accounts = m_dm->AccountsOf(c.bank);
        if (accounts->Locate(QStringLiteral("Account"), {number}))
            c.account = accounts->FieldByName(QStringLiteral("Cd"))->AsString().trimmed();
    }
    c.fromOn = chkFrom->isChecked();
    c.toOn = chkTo->isChecked();
    c.from = m_values->FieldByName(QStringLiteral("FromDate"))->AsDate();
    c.to = m_values->FieldByName(QStringLiteral("ToDate"))->AsDate();
    c.totalsOnly = chkTotalsOnly->isChecked();
    c.pagePerAccount = chkPagePerAccount->isChecked();
    return c;
}

// The dialog is never accepted here, so each OK previews again with the current criteria.
void TFrmPrnBanks1Trn::OkClick()
{
    for (TEnhDBEdit* box : std::initializer_list<TEnhDBEdit*>{cbBank, cbAccount, cbAccountNo, edFrom, edTo})
        if (!box->UpdateRecord())
            return;
    const TBankStatementCriteria criteria = Criteria();
    TPrnBanks1Trn printout(ReportContextOf(*Global().Session), criteria);
    // The printout's rows are read from the database with the same criteria that were passed to
    // the printout.
    printout.SetSource(TPrnBanks1Trn::MovementRows(m_db, criteria));
    Preview()(printout, this);
}

void OpenBankStatement()
{
    // Without the main module there is no database to open, so nothing is shown.
    if (!DmMain())
        return;
    TFrmPrnBanks1Trn dialog(DmMain()->dbMain(), QApplication::activeWindow());
    dialog.exec();
}

} // namespace varelo
