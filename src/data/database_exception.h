#pragma once

#include "data/write_fault.h"

#include <QString>

#include <optional>
#include <stdexcept>

// The error the database stores raise: what failed, and the text form of the underlying error
// when there is one. Text form: "DatabaseException: <message>", then "\nDetails: <details>"
// when details are present. `fault` says what kept the write from the file, where the raiser knows.
class DatabaseException : public std::runtime_error
{
public:
    explicit DatabaseException(const QString &message, std::optional<QString> details = std::nullopt,
                               WriteFault fault = WriteFault::unknown)
        : std::runtime_error(textForm(message, details).toStdString())
        , m_message(message)
        , m_details(std::move(details))
        , m_fault(fault)
    {
    }

    const QString &message() const { return m_message; }
    const std::optional<QString> &details() const { return m_details; }
    WriteFault fault() const { return m_fault; }
    QString toString() const { return QString::fromUtf8(what()); }

    static QString textForm(const QString &message, const std::optional<QString> &details)
    {
        QString text = QStringLiteral("DatabaseException: ") + message;
        if (details)
            text += QStringLiteral("\nDetails: ") + *details;
        return text;
    }

private:
    QString m_message;
    std::optional<QString> m_details;
    WriteFault m_fault;
};
