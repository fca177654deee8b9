#pragma once

#include "masters/scenarios.h"
#include "reports/codefilter.h"

#include <QGroupBox>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varelo {

class TDBLookupCombo;
class TEnhClientDataset;
class TEnhDataSet;
class TEnhDataSource;

// A report criterion on codes: "  Από - έως" with a from and a to look-up
// (or "  Επιλογή" with one), or "  Σενάριο" with the button that runs the
// scenario window of its kind and the loaded scenario's text. The look-ups
// are enabled unless the scenario is chosen and not empty.
class TCodeRangeBox : public QGroupBox {
    Q_OBJECT
public:
    TCodeRangeBox(const QString& title, TEnhDataSet* list, TScenarioKind kind, bool single, QWidget* parent = nullptr);

    TCodeFilter Filter() const;
    // Shows a scenario (sorted); a non-empty one chooses "  Σενάριο".
    void SetScenario(const QStringList& codes);
    // The scenario window; true when its selection was accepted. Set by the
    // criteria window.
    std::function<bool(TScenarioKind kind)> OnRunScenario;

    QRadioButton* rbRange = nullptr;
    QRadioButton* rbScenario = nullptr;
    TDBLookupCombo* cbFrom = nullptr;
    TDBLookupCombo* cbTo = nullptr;
    QPushButton* btnScenario = nullptr;
    QLineEdit* edScenario = nullptr;

    // Writes what the look-ups hold; false when one refused it.
    bool UpdateRecord();
    void UpdateControls();

private:
    TScenarioKind m_kind;
    QStringList m_codes;
    TEnhClientDataset* m_values;
    TEnhDataSource* m_source;
};

} // namespace varelo
