#pragma once

#include "field.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace varelo {

struct TFieldDef {
    QString name;
    TFieldType type = TFieldType::String;
    int size = 0; // characters of a String field
    bool required = false;
    QString label; // Greek display label, "~" where a title breaks
    // The schema version that brought the field in (0: the first): a
    // database of an older version lacks it, and the upgrade adds it.
    int since = 0;
};

struct TIndexDef {
    QString name;
    QStringList fields;
    bool descending = false;
    bool unique = false;
};

// One table of the program: fields, primary key, secondary indexes and the
// field numbered from the counter table. Created the same way on every engine.
struct TTableDef {
    QString name;           // "PRSTRN", without the ".DB" of the file name
    QList<TFieldDef> fields;
    QStringList primaryKey;
    QList<TIndexDef> indexes;
    QString counterField;   // numbered from FAUTOINC; empty when none
    // The schema version that brought the table in (0: the first). A table
    // or field added later comes with a new schema version (a migration),
    // so that an older database or back-up is told from a damaged one.
    int since = 0;

    const TFieldDef* Field(const QString& name) const; // any capitalisation
    const TIndexDef* Index(const QString& name) const;
    bool IsKeyField(const QString& name) const;
};

// The table name that a file name or any capitalisation of it stands for:
// upper case, cut at its first "." ("prstrn.db" -> "PRSTRN").
QString TableKey(const QString& tableName);

// Every table the program knows, defined once. Lookups ignore case and a ".DB" ending.
class TCatalogue {
public:
    static const TCatalogue& Instance();

    const TTableDef* Find(const QString& tableName) const;
    const TTableDef& Get(const QString& tableName) const; // throws when unknown
    const QList<TTableDef>& Tables() const { return m_tables; }

private:
    TCatalogue();
    void Add(TTableDef def);
    QList<TTableDef> m_tables;
};

} // namespace varelo
