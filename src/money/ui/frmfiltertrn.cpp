/*
 * Builds and runs the document filter dialog. A one-row in-memory dataset holds project, person,
 * type and the two dates, and the lookup combos and date edits are bound to it through one data
 * source, while the document number sits in an unbound edit. The constructor seeds the row and the
 * date boxes from the session's document choices. ApplyClick pushes each bound box's pending text
 * into the row, reads the row back into a TDocumentCriteria, stores its Applied() form in the
 * session and accepts. EditDocumentFilter runs the dialog modally and reports whether it was
 * accepted.
 */
#include "frmfiltertrn.h"

#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/field.h"
#include "money/dmdocuments.h"
#include "money/documentfilter.h"
#include "ui/dblookupcombo.h"
#include "ui/enhdbdateedit.h"
#include "ui/numedit.h"
#include "core/globaldata.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Each combo writes to one field of the criteria row and lists the module's list for `list`, keyed
// and described by that list's own key and description fields.
TDBLookupCombo* Lookup(QWidget* parent, TEnhDataSource* source, const char* field, TDmDocuments* dm,
                       TDocumentList list, const char* name)
{
    auto* c = new TDBLookupCombo(parent);
    c->setObjectName(QLatin1String(name));
    c->Bind(source, QLatin1String(field));
    c->SetListSource(dm->List(list), ListKeyField(list), ListDescriptionField(list));
    return c;
}

} // namespace

TFrmFilterTrn::TFrmFilterTrn(TDmDocuments* dm, QWidget* parent) : TCriteriaDialog(QStringLiteral("Εφαρμογή"), parent)
{
    setObjectName(QStringLiteral("FrmFilterTrn"));
    setWindowTitle(QStringLiteral("Φίλτρα"));

    // The dialog reads the session choices here and ApplyClick writes them back, so it opens on
    // whatever was last applied.
    const TDocumentChoices& choices = Global().Session->choices.documents;
    const TDocumentCriteria& c = choices.criteria;
    m_values = new TEnhClientDataset(nullptr, this);
    m_values->AddFieldDef(QStringLiteral("Prj_cd"), TFieldType::String, 6);
    m_values->AddFieldDef(QStringLiteral("Prs_CD"), TFieldType::String, 6);
    m_values->AddFieldDef(QStringLiteral("TRN_CD"), TFieldType::String, 3);
    m_values->AddFieldDef(QStringLiteral("FromDate"), TFieldType::Date);
    m_values->AddFieldDef(QStringLiteral("ToDate"), TFieldType::Date);
    m_values->CreateDataSet();
    m_values->Append();
    auto set = [this](const char* f, const QVariant& v) { m_values->FieldByName(QLatin1String(f))->SetValue(v); };
    set("Prj_cd", c.project);
    set("Prs_CD", c.person);
    set("TRN_CD", c.type);
    // Each date bound falls back on its own: if datesKept is set but only `to` is valid, the range
    // runs from 1 January of the current year to the stored `to`.
    const QDate today = QDate::currentDate();
    set("FromDate", choices.datesKept && c.from.isValid() ? c.from : QDate(today.year(), 1, 1));
    set("ToDate", choices.datesKept && c.to.isValid() ? c.to : today);
    // The row is posted and then put straight back into edit, so the bound boxes can write into it
    // at once.
    m_values->Post();
    m_values->Edit();
    m_source = new TEnhDataSource(m_values, this);

    cbProject = Lookup(this, m_source, "Prj_cd", dm, TDocumentList::Projects, "cbProject");
    cbPerson = Lookup(this, m_source, "Prs_CD", dm, TDocumentList::Persons, "cbPerson");
    cbType = Lookup(this, m_source, "TRN_CD", dm, TDocumentList::Types, "cbType");
    for (QWidget* w : std::initializer_list<QWidget*>{cbProject, cbPerson, cbType})
        w->setMaximumWidth(420);
    edNumber = new TNumEdit(this);
    edNumber->setObjectName(QStringLiteral("edNumber"));
    edNumber->SetFieldType(eftInteger);
    edNumber->SetLabel(QStringLiteral("Αριθμός Παραστατικού"));
    edNumber->setMaximumWidth(120);
    // The number is optional; when the criteria hold none, the edit stays empty.
    if (c.number)
        edNumber->SetValue(*c.number);

    const TDateRange range = AddDates(QStringLiteral(" Ημερομηνία "), m_source, QStringLiteral("FromDate"),
                                      QStringLiteral("ToDate"), true);
    QGroupBox* dates = range.box;
    chkFrom = range.chkFrom;
    chkTo = range.chkTo;
    edFrom = range.edFrom;
    edTo = range.edTo;
    // The check boxes come from fromOn and toOn alone, whatever the date values are.
    chkFrom->setChecked(c.fromOn);
    chkTo->setChecked(c.toOn);

    QFormLayout* form = AddForm();
    form->addRow(QStringLiteral("Εργο"), cbProject);
    form->addRow(QStringLiteral("Πρόσωπο"), cbPerson);
    form->addRow(QStringLiteral("Κωδικός Κίνησης"), cbType);
    form->addRow(QStringLiteral("Αριθμός Παραστατικού"), edNumber);

    btnApply = OkButton();
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnCancel = CancelButton();

    Body()->addWidget(dates);
    adjustSize();
}

void TFrmFilterTrn::ApplyClick()
{
    // What is typed in the boxes counts, also without leaving them.
    for (TEnhDBEdit* box : std::initializer_list<TEnhDBEdit*>{cbProject, cbPerson, cbType, edFrom, edTo})
        if (!box->UpdateRecord())
            return; // refused: the message was shown and the box has the focus
    // The codes are trimmed, so a code of blanks counts as no code.
    TDocumentCriteria c;
    auto text = [this](const char* f) { return m_values->FieldByName(QLatin1String(f))->AsString().trimmed(); };
    c.project = text("Prj_cd");
    c.person = text("Prs_CD");
    c.type = text("TRN_CD");
    // An empty number edit leaves c.number unset, and any other text is read through IntValue and
    // narrowed to int.
    if (!edNumber->text().trimmed().isEmpty())
        c.number = int(edNumber->IntValue());
    c.fromOn = chkFrom->isChecked();
    c.toOn = chkTo->isChecked();
    c.from = m_values->FieldByName(QStringLiteral("FromDate"))->AsDate();
    c.to = m_values->FieldByName(QStringLiteral("ToDate"))->AsDate();
    TDocumentChoices& choices = Global().Session->choices.documents;
    // The session keeps the Applied() form, not `c` itself, and datesKept makes the next opening
    // reuse these dates instead of the yearly default.
    choices.criteria = c.Applied();
    choices.datesKept = true;
    accept();
}

// The dialog lives on the stack; the new criteria reach the session inside ApplyClick, so the
// caller learns only whether they were applied.
bool EditDocumentFilter(TDmDocuments* dm, QWidget* parent)
{
    TFrmFilterTrn dialog(dm, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace varelo
