#include "link/json_framer.h"

namespace {

bool isWhiteSpace(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Characters of a number or of true, false and null.
bool isScalarChar(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '+'
        || c == '.';
}

bool isEscapable(char16_t c)
{
    return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't' || c == 'u';
}

} // namespace

bool JsonFramer::expectsValue() const
{
    return !m_open.empty() && !m_inString && !m_inScalar
        && (m_expect == Expect::value || m_expect == Expect::valueOrEnd);
}

QStringList JsonFramer::append(QStringView text, QStringList *dropped)
{
    QStringList objects;
    qsizetype i = 0;

    // Outside an object (the buffer is empty then) only a "{" matters; skip straight to it.
    if (m_open.empty()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'));
        if (open < 0)
            return objects;
        i = open;
    }
    // What the buffer holds was scanned by the earlier calls.
    qsizetype pos = m_buffer.size();
    m_buffer += text.mid(i);

    qsizetype start = 0; // start of the object being scanned, within m_buffer
    const qsizetype n = m_buffer.size();
    const QChar *data = m_buffer.constData();

    // The unfinished object cannot go on at `pos`: drop it; the character is looked at again as
    // the possible start of the next object.
    auto damaged = [&] {
        if (dropped)
            dropped->append(m_buffer.mid(start, pos - start));
        m_open.clear();
        m_inString = m_escaped = m_inScalar = m_afterComma = false;
        start = pos;
    };
    // A container closed at `pos`.
    auto close = [&] {
        m_open.pop_back();
        m_expect = Expect::commaOrEnd;
        if (m_open.empty()) {
            objects.append(m_buffer.mid(start, pos + 1 - start));
            start = pos + 1;
        }
    };

    while (pos < n) {
        const char16_t c = data[pos].unicode();
        if (m_open.empty()) {
            // Between objects: drop everything up to the next "{".
            if (c == '{') {
                start = pos;
                m_open.push_back('{');
                m_expect = Expect::keyOrEnd;
            } else {
                start = pos + 1;
            }
            ++pos;
            continue;
        }
        if (m_inString) {
            if (m_escaped) {
                m_escaped = false;
                if (!isEscapable(c)) {
                    damaged();
                    continue;
                }
            } else if (c == '\\') {
                m_escaped = true;
            } else if (c == '"') {
                m_inString = false;
                m_expect = m_stringIsKey ? Expect::colon : Expect::commaOrEnd;
            } else if (c < 0x20) {
                damaged();
                continue;
            }
            ++pos;
            continue;
        }
        if (m_inScalar) {
            if (isScalarChar(c)) {
                ++pos;
                continue;
            }
            m_inScalar = false;
            m_expect = Expect::commaOrEnd; // and the character is looked at below
        }
        if (isWhiteSpace(c)) {
            ++pos;
            continue;
        }
        // A doubled separator (", ,") is read as one, as the repair of whole messages does.
        if (c == ',' && m_afterComma) {
            ++pos;
            continue;
        }
        m_afterComma = c == ',';
        bool legal = true;
        switch (m_expect) {
        case Expect::keyOrEnd:
        case Expect::key:
            if (c == '"') {
                m_inString = true;
                m_stringIsKey = true;
            } else if (c == '}' && m_expect == Expect::keyOrEnd) {
                close();
            } else {
                legal = false;
            }
            break;
        case Expect::colon:
            if (c == ':')
                m_expect = Expect::value;
            else
                legal = false;
            break;
        case Expect::value:
        case Expect::valueOrEnd:
            if (c == '{') {
                m_open.push_back('{');
                m_expect = Expect::keyOrEnd;
            } else if (c == '[') {
                m_open.push_back('[');
                m_expect = Expect::valueOrEnd;
            } else if (c == '"') {
                m_inString = true;
                m_stringIsKey = false;
            } else if (isScalarChar(c)) {
                m_inScalar = true;
            } else if (c == ']' && m_expect == Expect::valueOrEnd) {
                close();
            } else {
                legal = false;
            }
            break;
        case Expect::commaOrEnd:
            if (c == ',')
                m_expect = m_open.back() == '{' ? Expect::key : Expect::value;
            else if ((c == '}' && m_open.back() == '{') || (c == ']' && m_open.back() == '['))
                close();
            else
                legal = false;
            break;
        }
        if (!legal) {
            damaged();
            continue;
        }
        ++pos;
    }

    if (m_open.empty())
        m_buffer.clear();
    else if (start > 0)
        m_buffer.remove(0, start);
    return objects;
}

void JsonFramer::clear()
{
    m_buffer.clear();
    m_open.clear();
    m_expect = Expect::keyOrEnd;
    m_inString = false;
    m_stringIsKey = false;
    m_escaped = false;
    m_inScalar = false;
    m_afterComma = false;
}
