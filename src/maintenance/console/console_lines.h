#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <optional>

// What the command console reads from the scoring screen's log lines: which lines are about shots,
// how a line is drawn, and the shot records made from the link's ">> SHOT JSON:" lines and
// completed by its ">> SHOT DETECTED:" lines. Each line is read once, when it arrives.

// How a line is drawn in the console's list.
enum class ConsoleLineKind {
    plain,   // as written, in the neutral colour
    error,   // as written, in red ("ERROR", but not one of our own sent echoes)
    block,   // a prefix and an indented JSON block (formatted JSON on)
    rawEcho, // the link's raw echo of a send: hidden unless raw data is shown
};

// One log line, read once.
struct ConsoleLine
{
    QString text;
    QString lower;
    bool isShot = false;
    bool isError = false;
    // ">> SENT JSON:" or ">> SHOT JSON:": drawn as a block while formatted JSON is on.
    bool isJsonEcho = false;
    // ">> SENT:" or ">> SENT RAW:".
    bool isRawEcho = false;
    // The text before the first "{", and the JSON from it to the last "}" indented by two spaces;
    // none when it does not decode.
    QString prefix;
    std::optional<QString> prettyJson;

    static ConsoleLine read(const QString &text);
    ConsoleLineKind kind(bool showFormattedJson, bool showRawData) const;
};

namespace ConsoleLines {

// Whether the "Shots Only" filter keeps the line.
bool isShotMessage(const QString &line);

// The JSON object from the first "{" to the last "}" of the line; none when there is no such
// span or it does not decode to an object.
std::optional<nlohmann::ordered_json> embeddedObject(const QString &line);

} // namespace ConsoleLines

// One shot message of the target, as the console's card shows it.
struct ConsoleShotRecord
{
    QString shotNum;  // as sent; "0" when the key holds nothing
    double x = 0.0;   // as the target sent it (no change of sign)
    double y = 0.0;
    bool miss = false;
    QString format;   // "10m", "5-Bay" or "25m"
    QString target;   // the 5-Bay form's "T"; empty otherwise
    std::optional<double> score;
    std::optional<double> distance;
    nlohmann::ordered_json raw;

    // A record from a ">> SHOT JSON:" line in the 10 m, 5-bay or 25 m form; none for any other line.
    static std::optional<ConsoleShotRecord> fromLine(const QString &line);
    // Takes "Score=" and "distance=" from a "SHOT DETECTED:" line (each only where it stands).
    void takeScore(const QString &line);

    // The sensor fields "N", "E", "S", "W" (each "null" when absent); empty without an "N".
    QStringList sensorFields() const;
    // Every other key of the message as "key: value", values cut to 12 characters and "..".
    QStringList extraFields() const;
};
