#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Cuts a stream of JSON objects without delimiters into whole objects. It follows the JSON
// grammar as far as framing needs it (strings with their escapes, nesting, where a key, a colon,
// a value or a separator may stand), so nested objects and texts with braces come out whole.
// Text outside an object (before its "{", or a stray "}") is dropped. What follows the last whole
// object waits for more text.
//
// It resyncs: a character that cannot stand where it stands (a "{" after a complete value, which
// is where the next message starts when a closing brace was lost; a letter after the string that
// a lone quote ended; a raw control character inside a string) ends the unfinished object as
// damaged. The damaged text is dropped (reported through `dropped`) and framing starts again at
// that "{", or at the next one. A damaged message thus costs at most itself and the one after it.
class JsonFramer
{
public:
    // Appends `text` and returns the whole objects it completed, in order. Fragments dropped as
    // damaged are appended to `dropped` when it is given.
    QStringList append(QStringView text, QStringList *dropped = nullptr);

    // Characters waiting for the rest of an object.
    qsizetype size() const { return m_buffer.size(); }
    bool isEmpty() const { return m_buffer.isEmpty(); }
    const QString &pending() const { return m_buffer; }
    // The unfinished object stands where a value must follow (after a colon, or in an array), so
    // an object arriving now may be its nested value.
    bool expectsValue() const;
    void clear();

private:
    enum class Expect : char { keyOrEnd, key, colon, value, valueOrEnd, commaOrEnd };

    QString m_buffer;       // starts at the "{" of the unfinished object (or is empty)
    std::vector<char> m_open; // the open containers, '{' or '['; empty between objects
    Expect m_expect = Expect::keyOrEnd;
    bool m_inString = false;
    bool m_stringIsKey = false;
    bool m_escaped = false;
    bool m_inScalar = false;  // inside a number or a literal (true, false, null)
    bool m_afterComma = false; // the last character outside strings and blanks was a ","

};
