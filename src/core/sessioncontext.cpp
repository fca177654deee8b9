/*
 * Keeps the session's login, company and currency fields consistent by setting related fields
 * together.
 */
#include "sessioncontext.h"

namespace varelo {

void TSessionContext::SetEuroMode(bool euro)
{
    euroMode = euro;
    // Euro amounts carry two decimals; the other mode carries none.
    amountDecimals = euro ? 2 : 0;
    amountFormat = euro ? QStringLiteral("0.00,") : QStringLiteral("#.##,");
}

void TSessionContext::LogIn(int user, bool isSupervisor, int company, const QString& name)
{
    userId = user;
    supervisor = isSupervisor;
    // Choices are reset before the company is set, so a new login starts with default window
    // choices.
    ResetChoices();
    SetCompany(company, name);
}

void TSessionContext::ResetChoices()
{
    choices = TWindowChoices();
    currentCompanyOnly = true;
}

void TSessionContext::SetCompany(int company, const QString& name)
{
    companyCode = company;
    companyName = name;
    currentCompanyOnly = true;
}

} // namespace varelo
