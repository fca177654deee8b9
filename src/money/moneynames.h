#pragma once

#include <QHash>
#include <QString>
#include <memory>

namespace varelo {

class TEnhDatabase;

// The names the money lists show beside their codes, read once per code and
// kept until Clear(): persons, transaction types, projects and cost centers
// (items only), VAT codes, companies and partners. A copy shares the same store, so a
// dataset's calculation handler may keep one beyond its module.
class TMoneyNames {
public:
    explicit TMoneyNames(TEnhDatabase* db);

    QString Person(const QString& code) const;
    QString Type(const QString& code) const;
    QString Project(const QString& code) const;
    QString CostCenter(const QString& code) const;
    QString Vat(const QString& code) const;
    QString Company(int code) const;
    // A partner of the company, else the one stored under company 0, where
    // partners shared by all companies live.
    QString Partner(int company, const QString& code) const;

    void Clear();

private:
    QString Cached(const QString& key, const char* sql, const QString& code) const;
    TEnhDatabase* m_db;
    std::shared_ptr<QHash<QString, QString>> m_names;
};

} // namespace varelo
