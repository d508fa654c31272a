#pragma once

#include "data/player_import_store.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

// A player file that cannot be imported at all; the text says why.
class ImportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    explicit ImportError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// Reads a player file's decoded JSON into what the import stores, checking all of it before
// anything is written. The player part must be whole (an id of letters, digits, "_" and "-", at
// most 64; a name; a PIN that is a stored hash or four digits; a list of sessions); a session or
// event entry that cannot be read is skipped and counted. Numbers are read by kind as the writer
// writes them, except that a whole number is accepted where a real is expected and a real with
// no fraction where a whole number is.
namespace ImportDocument {

struct Reading
{
    PlayerImport import;
    int sessionsSkipped = 0;
    int eventsSkipped = 0;
    // The photo side file's name when "photoPath" names one acceptably (the import then looks
    // for it in the export work folder); otherwise nothing, and `photoNote` says why a given
    // value was not taken.
    std::optional<QString> photoSideFile;
    QString photoNote;
};

// A file's bytes decoded as one JSON object, its depth bounded while it is read (a deeply nested
// value is never built). Raises ImportError: not JSON, nested too deeply, not an object.
nlohmann::ordered_json decode(const QByteArray &bytes);

// Raises ImportError for a document whose player part cannot be imported.
Reading read(const nlohmann::ordered_json &document);

// Whether `id` may name an imported player.
bool isAcceptablePlayerId(const QString &id);

// The player id of a document ("player" / "id" as text), for the check against stored players;
// raises ImportError when there is none.
QString playerId(const nlohmann::ordered_json &document);

} // namespace ImportDocument
