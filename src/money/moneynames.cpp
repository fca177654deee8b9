/*
 * Looks up the names shown beside codes and keeps them in one hash that every copy of TMoneyNames
 * shares. Each kind of name has its own query and a one-letter key prefix. A code is trimmed and
 * case-folded before it becomes part of the key, so spellings that differ only in case share one
 * entry. The store is emptied whole at its size limit or by Clear.
 */
#include "moneynames.h"

#include "data/enhdatabase.h"
#include "data/greekfold.h"

namespace varelo {

namespace {

// Enough for any list a user pages through; beyond it the store starts over.
constexpr int NameCacheLimit = 20000;

} // namespace

TMoneyNames::TMoneyNames(TEnhDatabase* db) : m_db(db), m_names(std::make_shared<QHash<QString, QString>>()) {}

QString TMoneyNames::Cached(const QString& key, const char* sql, const QString& code) const
{
    const QString trimmed = code.trimmed();
    // A blank code returns an empty name without a query or a cache entry.
    if (trimmed.isEmpty())
        return {};
    // A control character separates the kind from the folded code, so a code never matches a key
    // of another kind.
    const QString k = key + QLatin1Char('\x1f') + FoldCase(trimmed);
    auto it = m_names->constFind(k);
    if (it != m_names->constEnd())
        return *it;
    // Instead of evicting single entries, the whole store is dropped and refilled on demand.
    if (m_names->size() >= NameCacheLimit)
        m_names->clear();
    // The result is cached whatever it is, so an unknown code is not queried again until the store
    // is cleared.
    const QString name = m_db->Scalar(m_db->Expand(QString::fromUtf8(sql)), {trimmed}).toString();
    m_names->insert(k, name);
    return name;
}

QString TMoneyNames::Person(const QString& code) const
{
    return Cached(QStringLiteral("P"), "SELECT {FIRM} FROM {PERSONS} WHERE {CD} = ?", code);
}

QString TMoneyNames::Type(const QString& code) const
{
    return Cached(QStringLiteral("T"), "SELECT {DESCR} FROM {ACCTRNTB} WHERE {CD} = ?", code);
}

QString TMoneyNames::Project(const QString& code) const
{
    return Cached(QStringLiteral("J"), "SELECT {DESCR} FROM {PRJS} WHERE {CD} = ? AND {FLAGS} = 0", code);
}

QString TMoneyNames::CostCenter(const QString& code) const
{
    return Cached(QStringLiteral("C"), "SELECT {DESCR} FROM {CSTCNTR} WHERE {CD} = ? AND {FLAGS} = 0", code);
}

QString TMoneyNames::Vat(const QString& code) const
{
    return Cached(QStringLiteral("V"), "SELECT {DESCR} FROM {VATACC} WHERE {CD} = ?", code);
}

QString TMoneyNames::Company(int code) const
{
    return Cached(QStringLiteral("O"), "SELECT {DESCR} FROM {COMPANIS} WHERE {CD} = ?", QString::number(code));
}

QString TMoneyNames::Partner(int company, const QString& code) const
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The company number is part of the key, because the same code can name different partners in
    // different companies.
    const QString k = QStringLiteral("R%1").arg(company) + QLatin1Char('\x1f') + FoldCase(trimmed);
    auto it = m_names->constFind(k);
    if (it != m_names->constEnd())
        return *it;
    // The company's own partner first, then the shared one.
    const QVariant name = m_db->Scalar(
        m_db->Expand(QStringLiteral("SELECT {Name} FROM {PARTNERS} WHERE {CD} = ? AND {Company_Cd} IN (?, 0) "
                                    "ORDER BY CASE WHEN {Company_Cd} = ? THEN 0 ELSE 1 END")),
        {trimmed, company, company});
    if (m_names->size() >= NameCacheLimit)
        m_names->clear();
    m_names->insert(k, name.toString());
    return name.toString();
}

void TMoneyNames::Clear()
{
    m_names->clear();
}

} // namespace varelo
