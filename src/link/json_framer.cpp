#include "link/json_framer.h"

QStringList JsonFramer::append(QStringView text)
{
    QStringList objects;
    qsizetype i = 0;

    // Outside an object (the buffer is empty then) only a "{" matters; skip straight to it.
    if (m_depth == 0) {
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
    while (pos < n) {
        const char16_t c = data[pos].unicode();
        if (m_depth == 0) {
            // Between objects: drop everything up to the next "{".
            if (c != '{') {
                ++pos;
                start = pos;
                continue;
            }
            start = pos;
            m_depth = 1;
            m_inString = false;
            m_escaped = false;
            ++pos;
            continue;
        }
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_inString = false;
        } else if (c == '"') {
            m_inString = true;
        } else if (c == '{') {
            ++m_depth;
        } else if (c == '}') {
            if (--m_depth == 0) {
                objects.append(m_buffer.mid(start, pos + 1 - start));
                start = pos + 1;
            }
        }
        ++pos;
    }

    if (m_depth == 0)
        m_buffer.clear();
    else if (start > 0)
        m_buffer.remove(0, start);
    return objects;
}

void JsonFramer::clear()
{
    m_buffer.clear();
    m_depth = 0;
    m_inString = false;
    m_escaped = false;
}
