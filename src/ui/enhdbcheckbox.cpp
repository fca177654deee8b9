#include "enhdbcheckbox.h"

#include "data/field.h"
#include "errorhandler.h"
#include "fielddatalink.h"

#include <QSignalBlocker>

namespace varelo {

TEnhDBCheckBox::TEnhDBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), m_link(new TFieldDataLink(this))
{
    m_link->OnDataChange = [this] { Read(); };
    // Read() shows a record with signals blocked, so only a change by the
    // user (or the program acting for the user) writes.
    connect(this, &QCheckBox::toggled, this, [this](bool on) { Write(on); });
}

TEnhDBCheckBox::~TEnhDBCheckBox()
{
    // The link goes first, so that no record change reaches a half-destroyed box.
    delete m_link;
    m_link = nullptr;
}

void TEnhDBCheckBox::Bind(TEnhDataSource* source, const QString& fieldName)
{
    m_link->SetDataSource(source);
    m_link->SetFieldName(fieldName);
    Read();
}

void TEnhDBCheckBox::Read()
{
    if (!m_link)
        return;
    const QSignalBlocker block(this);
    const TField* f = m_link->Field();
    TEnhDataSet* ds = m_link->DataSet();
    const bool hasRecord = f && (ds->IsEditing() || !ds->IsEmpty());
    setChecked(hasRecord && !f->IsNull() && f->AsBoolean());
}

void TEnhDBCheckBox::Write(bool on)
{
    RunGuarded(
        [&] {
            TEnhDataSet* ds = m_link->DataSet();
            if (!ds || (!ds->IsEditing() && ds->IsEmpty()) || !m_link->Edit())
                return;
            m_link->Field()->SetValue(on);
        },
        this);
    // Whatever happened, the box shows what the field now holds.
    Read();
}

} // namespace varelo
