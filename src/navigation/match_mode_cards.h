#pragma once

#include "data/enums.h"

#include <QList>
#include <QString>

#include <optional>

struct Player;

// The five pictures a match mode card can carry.
enum class MatchModeIcon { target, medal, trophy, stars, school };

// The texts of one match mode card: a title, a subtitle of two lines joined by "\n", an icon.
struct MatchModeConfig
{
    QString title;
    QString subtitle;
    MatchModeIcon icon = MatchModeIcon::target;

    bool operator==(const MatchModeConfig &) const = default;
};

// What the match selector offers for a player's event, and how each card reads.
namespace MatchModeCards {

// The texts of `mode` for a player of `event`; no event (no player) reads as a 10 m event. The
// 25 m and 50 m events have texts of their own; every mode other than practice, the two matches
// and finals takes the academy's texts.
MatchModeConfig getMatchModeConfig(MatchMode mode, std::optional<EventType> event);
// The cards, left to right: practice, 40, 60, finals (not for 50 m prone and 50 m free pistol),
// academy.
QList<MatchMode> availableMatchModes(std::optional<EventType> event);
// The academy runs only for a player of a 10 m event.
bool isTXAcademyAvailable(const std::optional<Player> &player);
// The academy-type modes, which have no stored-session list.
bool isAcademyMode(MatchMode mode);
// The icon's name in the views' icon table.
QString iconName(MatchModeIcon icon);

} // namespace MatchModeCards
