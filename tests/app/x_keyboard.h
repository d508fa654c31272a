#pragma once

#include <Qt>
#include <QtGlobal>

struct _XDisplay;

// The keyboard as the X server sees it, driven through its test extension: a key put down stays
// down until it is let go, and meanwhile the server's auto-repeat sends what a held key sends.
// Only Space, Return and Shift are known.
class XKeyboard
{
public:
    XKeyboard();
    ~XKeyboard();
    XKeyboard(const XKeyboard &) = delete;
    XKeyboard &operator=(const XKeyboard &) = delete;

    // False where there is no X server with the test extension (an offscreen run).
    bool isOpen() const { return m_display != nullptr; }
    // Whether the server repeats held keys; switches it on.
    bool autoRepeat() const;
    void setAutoRepeat(bool on);
    // Gives the server's keyboard focus to the top-level window `window` (its native id).
    void focus(quintptr window);
    void down(Qt::Key key);
    void up(Qt::Key key);

private:
    void send(Qt::Key key, bool down);

    _XDisplay *m_display = nullptr;
};
