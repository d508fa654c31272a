#pragma once

#include <QString>

#include <stdexcept>

// Raised by the start-up sequence when the database health check fails. Its text form is
// "AppDatabaseException: <message>", which the root view's error page shows.
class AppDatabaseException : public std::runtime_error
{
public:
    explicit AppDatabaseException(const QString &message)
        : std::runtime_error(("AppDatabaseException: " + message).toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }
    QString toString() const { return QString::fromUtf8(what()); }

private:
    QString m_message;
};
