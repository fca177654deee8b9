#pragma once

#include "windowchoices.h"

#include <QRgb>
#include <QString>
#include <memory>

namespace varelo {

// Who works on what, as the rules, printouts and exports need it: the company
// whose books are kept, the user and his supervisor flag, the currency mode
// with its decimals and amount format, the frame colour of the printouts'
// detail lines, the "current company only" toggle of the money windows and
// the choices those windows remember. The running program keeps one (made at
// login, changed by a company change or the currency mode); varelo-admin and
// tests make their own. Nothing below the windows reads any other.
struct TSessionContext {
    int companyCode = 32767;
    QString companyName;
    int userId = 0;
    bool supervisor = false;
    bool euroMode = true;
    int amountDecimals = 2;
    QString amountFormat = QStringLiteral("0.00,"); // see FormatFloat
    QRgb reportLineColour = 0xff000000;             // black
    // "Κινήσεις επιλεγμένης εταιρίας": the money windows list the current
    // company's rows only. On at login and after every company change.
    bool currentCompanyOnly = true;
    TWindowChoices choices;

    // Euro mode: format "0.00," with 2 decimals; drachma mode "#.##," with 0.
    void SetEuroMode(bool euro);
    // A user logs in on a company: the choices start again from their defaults.
    void LogIn(int user, bool isSupervisor, int company, const QString& name);
    // The window choices as after login: defaults, "current company only" on.
    void ResetChoices();
    // The working company changes: "current company only" is on again.
    void SetCompany(int company, const QString& name);
};

// The context a rule object reads at each use: either the running program's
// own (shared, so that a module kept across a company change answers for the
// new company) or a fixed copy given by varelo-admin or a test. There is no
// default: whoever makes a rule object says whose context it works in.
class TContextSource {
public:
    TContextSource(std::shared_ptr<const TSessionContext> live) : m_context(std::move(live)) {}
    TContextSource(std::shared_ptr<TSessionContext> live) : m_context(std::move(live)) {}
    TContextSource(const TSessionContext& fixed) : m_context(std::make_shared<const TSessionContext>(fixed)) {}
    const TSessionContext& operator()() const { return *m_context; }

private:
    std::shared_ptr<const TSessionContext> m_context;
};

} // namespace varelo
