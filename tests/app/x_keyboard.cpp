/*
 * Sends key events, focus changes and repeat settings to the X server over one connection that
 * lasts as long as the object. Each request that changes something is followed by a sync, so the
 * server has handled it when the call returns. isOpen() must be true before the other methods are
 * used, since they pass the connection on unchecked.
 */
#include "x_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

XKeyboard::XKeyboard()
{
    Display *display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (display && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        display = nullptr;
    }
    m_display = display;
}

XKeyboard::~XKeyboard()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool XKeyboard::autoRepeat() const
{
    XKeyboardState state{};
    XGetKeyboardControl(m_display, &state);
    return state.global_auto_repeat == AutoRepeatModeOn;
}

void XKeyboard::setAutoRepeat(bool on)
{
    if (on)
        XAutoRepeatOn(m_display);
    else
        XAutoRepeatOff(m_display);
    XSync(m_display, False);
}

void XKeyboard::focus(quintptr window)
{
    XSetInputFocus(m_display, Window(window), RevertToParent, CurrentTime);
    XSync(m_display, False);
}

void XKeyboard::down(Qt::Key key)
{
    send(key, true);
}

void XKeyboard::up(Qt::Key key)
{
    send(key, false);
}

void XKeyboard::send(Qt::Key key, bool down)
{
    // A key other than Return or Shift goes out as Space, with no error.
    const KeySym symbol = key == Qt::Key_Return ? XK_Return : key == Qt::Key_Shift ? XK_Shift_L : XK_space;
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, symbol), down ? True : False, CurrentTime);
    XSync(m_display, False);
}
