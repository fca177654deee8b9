/*
 * Connects one widget to one named field of a TEnhDataSource's dataset and drives the widget
 * through three callbacks: OnDataChange to show the value, OnUpdateData to write it, and
 * OnEditingChange when the edit state changes. Rebind reconnects to the dataset's signals whenever
 * the source or its dataset changes. m_modified tracks unwritten user edits, and each DataChange
 * made outside a write clears it. m_updating keeps the write in UpdateRecord from being reloaded
 * over by the field-changed signal it causes. The helpers at the top find a control's caption from
 * a buddy label or from the label a layout puts beside it.
 */
#include "fielddatalink.h"

#include "data/enhdatasource.h"
#include "data/field.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

namespace varelo {

namespace {

// Lone ampersands are removed and doubled ones kept as one; tildes and line breaks become spaces,
// and one trailing colon is dropped. For example, "Save && &Close:" gives "Save & Close".
QString CleanCaption(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    text.remove(mnemonic);
    text.replace(QLatin1Char('~'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The label a layout puts beside the control, or null.
const QLabel* LabelBeside(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (!layout)
        return nullptr;
    // The control may sit in a layout nested in the parent's.
    QList<QLayout*> layouts{layout};
    // Breadth-first over nested layouts; the list grows while it is walked.
    for (int i = 0; i < layouts.size(); ++i) {
        QLayout* l = layouts[i];
        const int at = l->indexOf(control);
        if (at < 0) {
            for (int j = 0; j < l->count(); ++j)
                if (QLayout* inner = l->itemAt(j)->layout())
                    layouts << inner;
            continue;
        }
        if (auto* form = qobject_cast<QFormLayout*>(l))
            return qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(control)));
        if (auto* grid = qobject_cast<QGridLayout*>(l)) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
            QLayoutItem* left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            return left ? qobject_cast<const QLabel*>(left->widget()) : nullptr;
        }
        // In box layouts only the item just before the control in a left-to-right row counts.
        if (auto* box = qobject_cast<QBoxLayout*>(l); box && at > 0 && box->direction() == QBoxLayout::LeftToRight)
            return qobject_cast<const QLabel*>(box->itemAt(at - 1)->widget());
        // The control was found in another kind of layout, so no label is taken.
        return nullptr;
    }
    return nullptr;
}

} // namespace

QString ControlCaption(const QWidget* control)
{
    if (!control)
        return {};
    // A buddy label anywhere in the window wins over a layout neighbour.
    if (const QWidget* top = control->window())
        for (const QLabel* label : top->findChildren<QLabel*>())
            if (label->buddy() == control)
                return CleanCaption(label->text());
    if (const QLabel* label = LabelBeside(control))
        return CleanCaption(label->text());
    return {};
}

QString FieldCaption(const TField* field, const QWidget* control)
{
    // The field's own label is used only when it differs from the field's name.
    if (field && field->DisplayLabel() != field->FieldName())
        return field->DisplayName();
    const QString caption = ControlCaption(control);
    if (!caption.isEmpty())
        return caption;
    return field ? field->FieldName() : QString();
}

TFieldDataLink::TFieldDataLink(QObject* parent) : QObject(parent)
{
    // The filter is installed only when the parent is a widget.
    if (auto* control = qobject_cast<QWidget*>(parent))
        control->installEventFilter(this);
}

bool TFieldDataLink::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts to the first Show only; removing the filter makes this run once.
    if (event->type() == QEvent::Show && !m_shown && watched == parent()) {
        m_shown = true;
        watched->removeEventFilter(this);
        // Typed text not yet written stays; otherwise the field's value shows.
        if (!m_modified)
            DataChange();
    }
    return QObject::eventFilter(watched, event);
}

TFieldDataLink::~TFieldDataLink()
{
    for (const auto& c : m_connections)
        disconnect(c);
    disconnect(m_sourceConnection);
}

void TFieldDataLink::SetDataSource(TEnhDataSource* source)
{
    // The same source again leaves bindings and pending edits alone.
    if (source == m_source)
        return;
    disconnect(m_sourceConnection);
    m_source = source;
    if (m_source)
        m_sourceConnection = connect(m_source, &TEnhDataSource::dataSetChanged, this, &TFieldDataLink::Rebind);
    Rebind();
}

void TFieldDataLink::SetFieldName(const QString& name)
{
    m_fieldName = name;
    // A new field name discards the pending change and shows the new field.
    m_modified = false;
    DataChange();
}

TEnhDataSet* TFieldDataLink::DataSet() const { return m_source ? m_source->DataSet() : nullptr; }

TField* TFieldDataLink::Field() const
{
    TEnhDataSet* ds = DataSet();
    // An inactive dataset or an empty name gives no field, which makes CanModify false.
    if (!ds || !ds->Active() || m_fieldName.isEmpty())
        return nullptr;
    return ds->FindField(m_fieldName);
}

bool TFieldDataLink::CanModify() const
{
    const TField* f = Field();
    // Fields of the Data kind can start an edit; other kinds are modifiable only while the dataset
    // is already editing.
    return f && !m_readOnly && !f->ReadOnly() &&
           (f->FieldKind() == TFieldKind::Data || f->DataSet()->IsEditing());
}

bool TFieldDataLink::Editing() const
{
    const TEnhDataSet* ds = DataSet();
    return ds && ds->IsEditing();
}

bool TFieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    TEnhDataSet* ds = DataSet();
    if (!ds->IsEditing())
        ds->Edit();
    // The dataset's actual state is returned, so an Edit that does not enter edit mode counts as a
    // refusal.
    return ds->IsEditing();
}

void TFieldDataLink::Modified()
{
    if (!Edit())
        return;
    m_modified = true;
    DataSet()->MarkModified();
}

void TFieldDataLink::Reset()
{
    m_modified = false;
    DataChange();
}

void TFieldDataLink::UpdateRecord()
{
    // A no-op when nothing was typed, a write is already running, or there is no field.
    if (!m_modified || m_updating || !Field())
        return;
    m_updating = true;
    try {
        if (OnUpdateData)
            OnUpdateData();
    } catch (...) {
        // On a throw the flag is cleared but m_modified is kept, so the typed text stays and can
        // be written again.
        m_updating = false;
        throw;
    }
    m_updating = false;
    m_modified = false;
    DataChange(); // show the value as the field keeps it
}

void TFieldDataLink::DataChange()
{
    // SetValue inside OnUpdateData emits fieldChanged; skipping it here stops the box from being
    // reloaded in the middle of the write.
    if (m_updating)
        return;
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::Rebind()
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataset = DataSet();
    m_modified = false;
    if (m_dataset) {
        TEnhDataSet* ds = m_dataset;
        // The connections are kept so the next Rebind or the destructor can remove exactly these.
        m_connections << connect(ds, &TEnhDataSet::currentChanged, this, [this] { DataChange(); });
        m_connections << connect(ds, &TEnhDataSet::fieldChanged, this, [this](TField* f) {
            if (f == Field())
                DataChange();
        });
        // Leaving edit mode drops the pending flag; a closed dataset also clears what the control
        // shows.
        m_connections << connect(ds, &TEnhDataSet::stateChanged, this, [this] {
            if (!Editing())
                m_modified = false;
            if (OnEditingChange)
                OnEditingChange();
            if (!DataSet() || !DataSet()->Active())
                DataChange();
        });
        // The dataset's updateRecord signal lets a post write the pending text first.
        m_connections << connect(ds, &TEnhDataSet::updateRecord, this, [this] { UpdateRecord(); });
    }
    // Shows the newly bound field's value and edit state at once.
    DataChange();
    if (OnEditingChange)
        OnEditingChange();
}

} // namespace varelo
