#pragma once

#include "match/match_clock.h"
#include "match/match_end.h"
#include "match/match_flow.h"
#include "match/series_book.h"
#include "match/session_saver.h"
#include "match/shot_road.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

// The match flow and its parts as the scoring screen's views name them: the flow's session and the
// shooter's controls, and the clock, series book, shot road, end and saver it hands out. The match
// library itself knows nothing of QML; this registers its types with the screen's module.
struct MatchFlowViewType
{
    Q_GADGET
    QML_FOREIGN(MatchFlow)
    QML_NAMED_ELEMENT(MatchFlow)
    QML_UNCREATABLE("The match flow belongs to the scoring screen's state")
};

struct MatchClockViewType
{
    Q_GADGET
    QML_FOREIGN(MatchClock)
    QML_NAMED_ELEMENT(MatchClock)
    QML_UNCREATABLE("The match clock belongs to the match flow")
};

struct SeriesBookViewType
{
    Q_GADGET
    QML_FOREIGN(SeriesBook)
    QML_NAMED_ELEMENT(SeriesBook)
    QML_UNCREATABLE("The series book belongs to the match flow")
};

struct ShotRoadViewType
{
    Q_GADGET
    QML_FOREIGN(ShotRoad)
    QML_NAMED_ELEMENT(ShotRoad)
    QML_UNCREATABLE("The shot road belongs to the match flow")
};

struct MatchEndViewType
{
    Q_GADGET
    QML_FOREIGN(MatchEnd)
    QML_NAMED_ELEMENT(MatchEnd)
    QML_UNCREATABLE("The match's end belongs to the match flow")
};

struct SessionSaverViewType
{
    Q_GADGET
    QML_FOREIGN(SessionSaver)
    QML_NAMED_ELEMENT(SessionSaver)
    QML_UNCREATABLE("The session saver belongs to the match flow")
};
