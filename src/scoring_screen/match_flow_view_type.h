#pragma once

#include "match/match_flow.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

// The match flow as the scoring screen's views name it: the clock's properties and the shooter's
// controls. The flow itself knows nothing of QML; this registers it with the screen's module.
struct MatchFlowViewType
{
    Q_GADGET
    QML_FOREIGN(MatchFlow)
    QML_NAMED_ELEMENT(MatchFlow)
    QML_UNCREATABLE("The match flow belongs to the scoring screen's state")
};
