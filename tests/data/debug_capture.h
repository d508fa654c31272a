/*
 * Swaps the debug console sink for one that appends to a list and puts the former sink back on
 * destruction, so nested captures must end in reverse order of creation.
 */
#pragma once

#include "debug_console_sink.h"

#include <QStringList>

// Collects the debug console lines written while it lives.
class DebugCapture
{
public:
    DebugCapture()
    {
        m_previous = setDebugConsoleSink([this](const QString &line) { m_lines << line; });
    }
    ~DebugCapture() { setDebugConsoleSink(m_previous); }
    // The installed sink holds this object's address, and a copy would restore the former sink a
    // second time.
    DebugCapture(const DebugCapture &) = delete;
    DebugCapture &operator=(const DebugCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    bool contains(const QString &part) const
    {
        for (const QString &line : m_lines) {
            if (line.contains(part))
                return true;
        }
        return false;
    }
    QString joined() const { return m_lines.join(u'\n'); }

private:
    QStringList m_lines;
    DebugConsoleSink m_previous;
};
