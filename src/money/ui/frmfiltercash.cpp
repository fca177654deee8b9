/*
 * The cash book filter dialog. A one-row in-memory dataset holds the partner, person and type
 * codes and the date range, seeded from the session's cash choices; lookup combos and date editors
 * are bound to it. Apply pushes each editor's value into the row, writes the trimmed codes to the
 * session criteria and accepts. On any close, done stores the date check marks and dates in the
 * session and sets datesKept, so the next opening starts from them. EditCashFilter reports whether
 * the dialog was accepted.
 */
#include "frmfiltercash.h"

#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/field.h"
#include "money/dmcash.h"
#include "money/documentfilter.h"
#include "ui/dblookupcombo.h"
#include "ui/enhdbdateedit.h"
#include "core/globaldata.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace varelo {

TFrmFilterCash::TFrmFilterCash(TDmCash* dm, QWidget* parent) : TCriteriaDialog(QStringLiteral("Εφαρμογή"), parent)
{
    setObjectName(QStringLiteral("FrmFilterCash"));
    setWindowTitle(QStringLiteral("Φίλτρα"));
    const TCashChoices& choices = Global().Session->choices.cash;
    const TCashCriteria& c = choices.criteria;
    m_values = new TEnhClientDataset(nullptr, this);
    m_values->AddFieldDef(QStringLiteral("Partn_Cd"), TFieldType::String, 6);
    m_values->AddFieldDef(QStringLiteral("Prs_Cd"), TFieldType::String, 6);
    m_values->AddFieldDef(QStringLiteral("Trn_Cd"), TFieldType::String, 3);
    m_values->AddFieldDef(QStringLiteral("FromDate"), TFieldType::Date);
    m_values->AddFieldDef(QStringLiteral("ToDate"), TFieldType::Date);
    m_values->CreateDataSet();
    // The row is posted with its starting values and then put into edit, so the bound editors
    // write straight into it.
    m_values->Append();
    auto set = [this](const char* f, const QVariant& v) { m_values->FieldByName(QLatin1String(f))->SetValue(v); };
    set("Partn_Cd", c.partner);
    set("Prs_Cd", c.person);
    set("Trn_Cd", c.type);
    const QDate today = QDate::currentDate();
    set("FromDate", choices.datesKept && c.from.isValid() ? c.from : QDate(today.year(), 1, 1));
    set("ToDate", choices.datesKept && c.to.isValid() ? c.to : today);
    m_values->Post();
    m_values->Edit();
    m_source = new TEnhDataSource(m_values, this);

    auto lookup = [&](const char* field, TCashList list, const QString& key, const QString& descr, const char* name) {
        auto* box = new TDBLookupCombo(this);
        box->setObjectName(QLatin1String(name));
        box->Bind(m_source, QLatin1String(field));
        box->SetListSource(dm->List(list), key, descr);
        box->setMaximumWidth(420);
        return box;
    };
    cbPartner = lookup("Partn_Cd", TCashList::Partners, QStringLiteral("CD"), QStringLiteral("Name"), "cbPartner");
    cbPerson = lookup("Prs_Cd", TCashList::Persons, QStringLiteral("CD"), QStringLiteral("FIRM"), "cbPerson");
    cbType = lookup("Trn_Cd", TCashList::Types, QStringLiteral("CD"), QStringLiteral("DESCR"), "cbType");

    const TDateRange range = AddDates(QStringLiteral("Ημερομηνία "), m_source, QStringLiteral("FromDate"),
                                      QStringLiteral("ToDate"), true);
    QGroupBox* dates = range.box;
    chkFrom = range.chkFrom;
    chkTo = range.chkTo;
    edFrom = range.edFrom;
    edTo = range.edTo;
    // The check marks come from the criteria whether or not datesKept is set.
    chkFrom->setChecked(c.fromOn);
    chkTo->setChecked(c.toOn);

    QFormLayout* form = AddForm();
    form->addRow(QStringLiteral("Συνεταίρος"), cbPartner);
    form->addRow(QStringLiteral("Πρόσωπο"), cbPerson);
    form->addRow(QStringLiteral("Κωδικός Κίνησης"), cbType);

    btnApply = OkButton();
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnCancel = CancelButton();
    Body()->addWidget(dates);
    adjustSize();
}

void TFrmFilterCash::KeepDates()
{
    TCashChoices& choices = Global().Session->choices.cash;
    choices.criteria.fromOn = chkFrom->isChecked();
    choices.criteria.toOn = chkTo->isChecked();
    choices.criteria.from = m_values->FieldByName(QStringLiteral("FromDate"))->AsDate();
    choices.criteria.to = m_values->FieldByName(QStringLiteral("ToDate"))->AsDate();
    choices.datesKept = true;
}

void TFrmFilterCash::ApplyClick()
{
    // Stops at the first editor that refuses its value, leaving the dialog open with nothing
    // written.
    for (TEnhDBEdit* box : std::initializer_list<TEnhDBEdit*>{cbPartner, cbPerson, cbType, edFrom, edTo})
        if (!box->UpdateRecord())
            return; // refused: the message was shown and the box has the focus
    // Only the codes are written here; the dates reach the session through done. Trimming turns a
    // blank entry into an empty code.
    TCashCriteria& c = Global().Session->choices.cash.criteria;
    auto text = [this](const char* f) { return m_values->FieldByName(QLatin1String(f))->AsString().trimmed(); };
    c.partner = text("Partn_Cd");
    c.person = text("Prs_Cd");
    c.type = text("Trn_Cd");
    accept();
}

void TFrmFilterCash::done(int result)
{
    // The dates are kept whichever way the dialog closes.
    if (result != QDialog::Accepted) {
        // On any result other than Accepted, both date editors are reset before KeepDates reads
        // the row; on acceptance, the applied values are kept.
        edFrom->Reset();
        edTo->Reset();
    }
    KeepDates();
    QDialog::done(result);
}

bool EditCashFilter(TDmCash* dm, QWidget* parent)
{
    // Returns true only when ApplyClick accepted the dialog.
    TFrmFilterCash dialog(dm, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace varelo
