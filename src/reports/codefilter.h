#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace varelo {

class TConditionBuilder;

// A report's criterion on a code: a from-to range or a scenario.
// - Range: a "from" code alone means that code only; a "to" code alone every
//   code up to it; both the closed range; neither everything.
// - Scenario: the code is one of the scenario's; an empty scenario accepts
//   everything.
// Codes compare as the database folds them (letter case aside).
struct TCodeFilter {
    bool scenario = false;
    QString from;
    QString to;
    QStringList codes;

    bool AcceptsAll() const;
    // Adds the condition on a field ("Prs_CD") to a condition being built;
    // nothing when every code passes.
    void AppendTo(TConditionBuilder& condition, const char* field) const;
    // "Επιλογές:3=Π01,Π02,Π03": the scenario as its box shows it (empty for none).
    static QString ScenarioText(QStringList codes);
};

} // namespace varelo
