/*
 * Provides the frame shared by criteria dialogs: a body layout above a button box with OK and
 * "Ακυρο". Helpers add forms, date ranges and code ranges to the body. On the first show the
 * buttons are moved to the end of the tab order. OK calls the virtual OkClicked under the error
 * handler; subclasses override it to check or print before accepting.
 */
#include "criteriadialog.h"

#include "data/enhdataset.h"
#include "dblookupcombo.h"
#include "errorhandler.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace varelo {

TCriteriaDialog::TCriteriaDialog(const QString& okCaption, QWidget* parent) : QDialog(parent)
{
    m_buttons = new QDialogButtonBox(this);
    m_buttons->setObjectName(QStringLiteral("buttons"));
    m_ok = m_buttons->addButton(okCaption, QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    m_cancel = m_buttons->addButton(QStringLiteral("Ακυρο"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    // Because OkClicked runs under RunGuarded, an exception from a subclass's override is reported
    // and leaves the dialog open.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] { RunGuarded([this] { OkClicked(); }, this); });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_body = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_body);
    layout->addWidget(m_buttons);
}

QFormLayout* TCriteriaDialog::AddForm()
{
    auto* form = new QFormLayout;
    // Fields widen with the dialog.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_body->addLayout(form);
    return form;
}

TDateRange TCriteriaDialog::AddDates(const QString& title, TEnhDataSource* source, const QString& fromField,
                                     const QString& toField, bool ticks)
{
    return AddDateRange(this, title, source, fromField, toField, ticks);
}

TCodeRange TCriteriaDialog::AddCodes(const QString& title, TEnhDataSource* source, const QString& fromField,
                                     const QString& toField, TEnhDataSet* list, const QString& keyField,
                                     const QString& descriptionField)
{
    TCodeRange r;
    r.box = new QGroupBox(title, this);
    // The lambda captures r by reference, so each combo is parented to the group box just created.
    auto lookup = [&](const QString& field, const char* name) {
        auto* combo = new TDBLookupCombo(r.box);
        combo->setObjectName(QLatin1String(name));
        combo->Bind(source, field);
        combo->SetListSource(list, keyField, descriptionField);
        combo->setMinimumWidth(320);
        return combo;
    };
    r.cbFrom = lookup(fromField, "cbFrom");
    r.cbTo = lookup(toField, "cbTo");
    auto* form = new QFormLayout(r.box);
    form->addRow(QStringLiteral("Από κωδικό"), r.cbFrom);
    form->addRow(QStringLiteral("Εως κωδικό"), r.cbTo);
    return r;
}

void TCriteriaDialog::OkClicked()
{
    accept();
}

void TCriteriaDialog::RunWithOkDisabled(const std::function<void()>& preview)
{
    m_ok->setEnabled(false);
    // TEnableAgain's destructor re-enables OK whether preview returns or throws.
    struct TEnableAgain {
        QPushButton* button;
        ~TEnableAgain() { button->setEnabled(true); }
    } enableAgain{m_ok};
    preview();
}

void TCriteriaDialog::showEvent(QShowEvent* event)
{
    // The buttons are made before the criteria; moved to the end of the
    // dialog's tab order, they come after them: the first criterion has the
    // focus when the dialog opens and Tab reaches OK and "Ακυρο" last.
    if (!m_tabOrdered) {
        // The flag makes the reordering happen on the first show only.
        m_tabOrdered = true;
        // Leaving and rejoining the dialog puts the button box last among its children. Removing
        // it from the dialog also takes it out of the layout, and reparenting hides it, hence the
        // re-add and show.
        m_buttons->setParent(nullptr);
        m_buttons->setParent(this);
        static_cast<QVBoxLayout*>(layout())->addWidget(m_buttons);
        m_buttons->show();
    }
    QDialog::showEvent(event);
}

} // namespace varelo
