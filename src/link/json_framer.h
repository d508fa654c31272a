#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Cuts a stream of JSON objects without delimiters into whole objects. It counts brace depth
// outside JSON strings (a brace inside "..." or after a backslash escape does not count), so
// nested objects and texts with braces come out whole. Text outside an object (before its "{",
// or a stray "}") is dropped. What follows the last whole object waits for more text.
class JsonFramer
{
public:
    // Appends `text` and returns the whole objects it completed, in order.
    QStringList append(QStringView text);

    // Characters waiting for the rest of an object.
    qsizetype size() const { return m_buffer.size(); }
    bool isEmpty() const { return m_buffer.isEmpty(); }
    const QString &pending() const { return m_buffer; }
    void clear();

private:
    QString m_buffer;      // starts at the "{" of the unfinished object (or is empty)
    int m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
};
