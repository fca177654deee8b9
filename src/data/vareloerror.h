#pragma once

#include <QString>
#include <QStringList>
#include <exception>

namespace varelo {

// A rule that refuses throws this with the Greek message the user sees.
class VareloError : public std::exception {
public:
    explicit VareloError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class TEnhDataSet;

// A value refused for one field of a record: the window that shows the
// message puts the keys on the control that edits the field.
class TFieldError : public VareloError {
public:
    TFieldError(QString message, const TEnhDataSet* dataset, QString field)
        : VareloError(std::move(message)), m_dataset(dataset), m_field(std::move(field))
    {
    }
    const TEnhDataSet* dataset() const { return m_dataset; }
    const QString& field() const { return m_field; }

private:
    const TEnhDataSet* m_dataset;
    QString m_field;
};

// A write refused because another row holds the same values of a unique
// key (two workstations racing past a check). Names the table and the key's
// fields; a dataset restates the message with its own field labels.
class TDuplicateKeyError : public VareloError {
public:
    TDuplicateKeyError(QString message, QString table, QStringList fields)
        : VareloError(std::move(message)), m_table(std::move(table)), m_fields(std::move(fields))
    {
    }
    const QString& table() const { return m_table; }
    const QStringList& fields() const { return m_fields; }

private:
    QString m_table;
    QStringList m_fields;
};

// The message for a duplicate key, given the labels of its fields.
inline QString DuplicateKeyMessage(const QStringList& labels)
{
    if (labels.size() == 1)
        return QStringLiteral("Η τιμή του πεδίου «%1» υπάρχει ήδη σε άλλη εγγραφή.").arg(labels.first());
    return QStringLiteral("Ο συνδυασμός των πεδίων «%1» υπάρχει ήδη σε άλλη εγγραφή.")
        .arg(labels.join(QStringLiteral("», «")));
}

// Cancels an operation without any message box.
class VareloAbort : public std::exception {
public:
    const char* what() const noexcept override { return "aborted"; }
};

[[noreturn]] inline void Abort() { throw VareloAbort(); }

} // namespace varelo
