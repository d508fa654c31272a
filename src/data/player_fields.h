#pragma once

#include "data/player.h"
#include "data/record_columns.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// The fields of the player file, described once: for each its key, how the record writes it,
// reads it back and changes it in a copy, and what the player store does with it beside that. The
// record's map (Player::toMap, the players row and the export's player part, in the file's order),
// its reading (Player::fromMap), its copies (Player::copyWith), the store's profile changes, the
// merge and the Orvane import all follow from the one list. A new field of the file is one entry
// here, its member (and change) in player.h, and its column in the schema and a migration.

// What the store does with a field besides writing and reading it.
enum class PlayerFieldUse : unsigned {
    profile = 1,              // set by PlayerStore::saveProfileFields
    takenOnMerge = 2,         // a merge gives the kept player the merged player's value when he has none
    tableDefaultOnInsert = 4, // a new players row leaves it to the table's default
};

struct PlayerField
{
    QString key;
    // Fields are read step by step, in the file's order within a step: the gender, the preference
    // blocks, the PIN, the event, the date of birth, the identity, the times, the totals and
    // texts, the undo fields. Where a map has several faults, the first step's fault is reported.
    int readingStep = 0;
    unsigned uses = 0;
    std::function<QVariant(const Player &)> write;
    std::function<void(Player &, const QVariantMap &)> read;      // none: never read back
    std::function<void(Player &, const PlayerChanges &)> change; // none: copies keep it
    std::function<bool(const PlayerChanges &)> given;           // none: no change names it

    bool has(PlayerFieldUse use) const { return (uses & unsigned(use)) != 0; }
};

namespace PlayerFields {

// Every field, in the file's order.
const QList<PlayerField> &all();

// The keys, in the file's order.
const QStringList &keys();
// The keys of the fields the store uses in that way.
QStringList keysWith(PlayerFieldUse use);

// The record's map: every field.
QVariantMap write(const Player &player);
// The record read from a map, step by step; the first field that cannot be read throws its
// RecordFormatError.
Player read(const QVariantMap &map);
// `player` with every change `changes` gives to a field of the file.
Player changed(Player player, const PlayerChanges &changes);
// The values of the fields that `changes` gives, as the record's map writes them. Throws
// std::invalid_argument when it gives a field the store does not use in `use`.
QVariantMap changedValues(const PlayerChanges &changes, PlayerFieldUse use);

} // namespace PlayerFields
