#pragma once

#include "link/firmware_protocol_25m.h"
#include "scoring_screen/events_25m.h"

#include <QString>

// Hands the 25 m events one message as the link hands it on: decoded by the link's decoder.
inline void feed25m(Events25m &events, const QString &text)
{
    events.handle25mMessage(FirmwareProtocol25m::decodeMessage(text));
}
