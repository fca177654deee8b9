/*
 * Builds a code criterion box whose look-ups are bound to a one-record in-memory dataset with
 * FromCode and ToCode fields. Filter reads that record together with the sorted scenario codes and
 * the radio choice, so look-up edits must first be written through UpdateRecord. The scenario
 * button calls OnRunScenario and, when it returns true, loads ScenarioSelection for the box's kind
 * through SetScenario. UpdateControls runs after each such change to enable or disable the
 * look-ups.
 */
#include "coderangebox.h"

#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/field.h"
#include "ui/dblookupcombo.h"
#include "ui/errorhandler.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace varelo {

TCodeRangeBox::TCodeRangeBox(const QString& title, TEnhDataSet* list, TScenarioKind kind, bool single,
                             QWidget* parent)
    : QGroupBox(title, parent), m_kind(kind)
{
    // The single appended record is the row the look-ups edit and Filter reads; each code holds up
    // to 20 characters.
    m_values = new TEnhClientDataset(nullptr, this);
    m_values->AddFieldDef(QStringLiteral("FromCode"), TFieldType::String, 20);
    m_values->AddFieldDef(QStringLiteral("ToCode"), TFieldType::String, 20);
    m_values->CreateDataSet();
    m_values->Append();
    m_source = new TEnhDataSource(m_values, this);

    rbRange = new QRadioButton(single ? QStringLiteral("  Επιλογή") : QStringLiteral("  Από - έως"), this);
    rbScenario = new QRadioButton(QStringLiteral("  Σενάριο"), this);
    rbRange->setChecked(true);
    auto lookup = [&](const char* field) {
        auto* box = new TDBLookupCombo(this);
        box->Bind(m_source, QLatin1String(field));
        box->SetListSource(list, QStringLiteral("CD"), QStringLiteral("DESCR"));
        box->setMinimumWidth(220);
        return box;
    };
    cbFrom = lookup("FromCode");
    // In single mode there is no to look-up. cbTo stays null, and every later use checks it.
    cbTo = single ? nullptr : lookup("ToCode");
    btnScenario = new QPushButton(QStringLiteral("Σενάριο"), this);
    edScenario = new QLineEdit(this);
    edScenario->setReadOnly(true);
    edScenario->setFocusPolicy(Qt::ClickFocus);

    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 4, 6, 4);
    g->addWidget(rbRange, 0, 0);
    g->addWidget(rbScenario, 0, 1);
    g->addWidget(btnScenario, 0, 3);
    g->addWidget(cbFrom, 1, 0, 1, 2);
    if (cbTo)
        g->addWidget(cbTo, 1, 2, 1, 2);
    g->addWidget(edScenario, 2, 0, 1, 4);
    g->setColumnStretch(2, 1);
    setTitle(title);

    // The two radio buttons share a parent and are exclusive, so rbRange toggles on every change
    // of choice and one connection covers both.
    connect(rbRange, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(btnScenario, &QPushButton::clicked, this, [this] {
        RunGuarded(
            [this] {
                // When OnRunScenario is not set, or the window is not accepted, the loaded
                // scenario stays as it was.
                if (OnRunScenario && OnRunScenario(m_kind))
                    SetScenario(ScenarioSelection(m_kind));
            },
            this);
    });
    UpdateControls();
}

void TCodeRangeBox::SetScenario(const QStringList& codes)
{
    m_codes = codes;
    m_codes.sort();
    edScenario->setText(TCodeFilter::ScenarioText(m_codes));
    if (!m_codes.isEmpty())
        rbScenario->setChecked(true);
    UpdateControls();
}

void TCodeRangeBox::UpdateControls()
{
    // Choosing "  Σενάριο" with no codes loaded keeps the look-ups enabled.
    const bool lookups = !(rbScenario->isChecked() && !m_codes.isEmpty());
    cbFrom->setEnabled(lookups);
    if (cbTo)
        cbTo->setEnabled(lookups);
}

bool TCodeRangeBox::UpdateRecord()
{
    // The from look-up is written first; if it refuses, the to look-up is not written.
    if (!cbFrom->UpdateRecord())
        return false;
    return !cbTo || cbTo->UpdateRecord();
}

TCodeFilter TCodeRangeBox::Filter() const
{
    TCodeFilter f;
    // The scenario flag follows the radio button even when no codes are loaded; the from and to
    // codes are trimmed.
    f.scenario = rbScenario->isChecked();
    f.from = m_values->FieldByName(QStringLiteral("FromCode"))->AsString().trimmed();
    f.to = m_values->FieldByName(QStringLiteral("ToCode"))->AsString().trimmed();
    f.codes = m_codes;
    return f;
}

} // namespace varelo
