#pragma once

#include <QRgb>
#include <QString>
#include <optional>

namespace varelo {

// Who works on what, as the rules need it: the company whose books are
// kept, the user and his supervisor flag, the currency mode with its
// decimals, and the frame colour of the printouts' detail lines. A plain
// value: a rule given one answers for that user and company whatever the run
// is doing meanwhile.
struct TSessionContext {
    int companyCode = 32767;
    QString companyName;
    int userId = 0;
    bool supervisor = false;
    bool euroMode = true;
    int amountDecimals = 2;
    QRgb reportLineColour = 0xff000000; // black
};

// A copy of the run's current state (login, company change, currency mode,
// parameters keep that up to date).
TSessionContext CurrentContext();

// Where a rule object takes its context from: the one it was given, or,
// given none, the run's current state at each use (so a rule object kept
// across a login or a company change answers for the new user or company).
class TContextSource {
public:
    TContextSource() = default;
    TContextSource(TSessionContext context) : m_fixed(std::move(context)) {}
    TSessionContext operator()() const { return m_fixed ? *m_fixed : CurrentContext(); }

private:
    std::optional<TSessionContext> m_fixed;
};

} // namespace varelo
