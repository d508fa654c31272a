/*
 * Gives gtest readable failure text for Qt strings: each text prints in quotes, a list in
 * brackets, an empty list as [].
 */
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable gtest output for Qt texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '[';
    for (qsizetype i = 0; i < texts.size(); ++i)
        *os << (i ? ", " : "") << '"' << texts[i].toStdString() << '"';
    *os << ']';
}
