#pragma once

#include <QString>

// The target as the 25 m events need it: whether the link is up, and a way to send one of the
// 25 m commands. The scoring screen implements it over its link.
class Link25m
{
public:
    virtual ~Link25m() = default;

    virtual bool isConnected() const = 0;
    // One command as the 25 m protocol writes it, sent as it is.
    virtual void sendCommand(const QString &command) = 0;
};
