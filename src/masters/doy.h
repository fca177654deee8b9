#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace varelo {

class TEnhDatabase;

// One tax office of the reference list.
struct TTaxOffice {
    QString code; // up to 4 characters
    QString name; // up to 64; a person's tax office takes its first 30
};

// The list of tax offices (DOY), picked for a person's tax office. The list
// comes with the data; an installation loads the official one from a text
// file of "code;name" lines.
class TTaxOffices {
public:
    explicit TTaxOffices(TEnhDatabase* db) : m_db(db) {}

    // Every office in code order.
    QList<TTaxOffice> List() const;
    int Count() const;

    // The text of an import file, decoded as DecodeTextFile decodes every
    // import file (refused when its encoding is uncertain).
    static QString DecodeFile(const QByteArray& bytes);
    // The offices of an import file's text, one "code;name" line each; a field
    // may be quoted ("..." with doubled quotes inside) and empty lines are
    // skipped. The first bad line (missing or extra field, empty or long
    // code, empty or long name, repeated code) throws an error naming its
    // line number; nothing is returned then.
    static QList<TTaxOffice> ParseText(const QString& text);

    // Replaces the list with the offices of a file, in one transaction: the
    // whole file is read and checked first, and a bad line leaves the list as
    // it was. Returns how many offices were loaded.
    int Import(const QString& path);
    // The same for offices already read.
    void Replace(const QList<TTaxOffice>& offices);

private:
    TEnhDatabase* m_db;
};

} // namespace varelo
