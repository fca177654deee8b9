#pragma once

#include <QString>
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

// Cancels an operation without any message box.
class VareloAbort : public std::exception {
public:
    const char* what() const noexcept override { return "aborted"; }
};

[[noreturn]] inline void Abort() { throw VareloAbort(); }

} // namespace varelo
