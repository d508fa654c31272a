#include "data/player_variant.h"

QVariant playerVariant(const std::optional<Player> &player)
{
    return player ? QVariant::fromValue(*player) : QVariant();
}

std::optional<Player> playerFromVariant(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<Player>())
        return std::nullopt;
    // Read in place: a player has no default state that value<T>() could fall back to.
    return *static_cast<const Player *>(value.constData());
}
