#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the debug and warning lines written while it lives, then restores the previous
// handler. One at a time.
class MessageCapture
{
public:
    MessageCapture()
    {
        s_lines = &lines;
        m_previous = qInstallMessageHandler(&MessageCapture::collect);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QStringList lines;

private:
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_lines)
            s_lines->append(message);
    }

    static inline QStringList *s_lines = nullptr;
    QtMessageHandler m_previous = nullptr;
};
