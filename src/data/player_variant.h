#pragma once

#include "data/player.h"

#include <QMetaType>
#include <QVariant>

#include <optional>

// A player carried through the views as an opaque value (an invalid value for none), for the
// screens a player is handed to: the match selector, the academy hub, the simulations.
QVariant playerVariant(const std::optional<Player> &player);
std::optional<Player> playerFromVariant(const QVariant &value);

Q_DECLARE_METATYPE(Player)
