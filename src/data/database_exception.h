#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

// The error the database stores raise: what failed, and the text form of the underlying error
// when there is one. Text form: "DatabaseException: <message>", then "\nDetails: <details>"
// when details are present.
class DatabaseException : public std::runtime_error
{
public:
    explicit DatabaseException(const QString &message, std::optional<QString> details = std::nullopt)
        : std::runtime_error(textForm(message, details).toStdString())
        , m_message(message)
        , m_details(std::move(details))
    {
    }

    const QString &message() const { return m_message; }
    const std::optional<QString> &details() const { return m_details; }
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
};
