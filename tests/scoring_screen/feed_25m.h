#pragma once

#include "link/firmware_protocol_25m.h"
#include "link/hit_scoring.h"
#include "events_25m/events_25m.h"

#include <QString>

// Hands the 25 m events one message as the link hands it on: decoded by the link's decoder, a hit
// scored by the link on the face the events give it.
inline void feed25m(Events25m &events, const QString &text)
{
    FirmwareProtocol25m::Message25m message = FirmwareProtocol25m::decodeMessage(text);
    scoreMessage25m(message, events.hitFace());
    events.handle25mMessage(message);
}
