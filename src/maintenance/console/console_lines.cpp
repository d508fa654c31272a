/*
 * Turns console log lines into the data behind the list and the shot cards. ConsoleLine::read
 * tests a line's markers once and keeps the results, and kind later combines those flags with the
 * view switches, so a switch can change without parsing again. ConsoleShotRecord::fromLine decodes
 * the JSON in a shot line into one of three forms and keeps the whole object in raw, from which
 * the sensor and extra fields are listed on demand. Input that does not fit gives an empty
 * optional or leaves a field unset.
 */
#include "maintenance/console/console_lines.h"

#include "data/bounded_json.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

using Json = nlohmann::ordered_json;

namespace {

// Matched as substrings of a lower-cased line, so each entry must itself be in lower case or it
// would never match.
const std::array<QLatin1String, 16> kShotWords = {
    QLatin1String("shot detected"),           QLatin1String("processing shot"),
    QLatin1String("processing legacy shot"),  QLatin1String("miss shot"),
    QLatin1String("shot blocked"),            QLatin1String("firmware corruption"),
    QLatin1String("valid center shot"),       QLatin1String("valid legacy center shot"),
    QLatin1String("invalid shot data"),       QLatin1String("invalid legacy shot"),
    QLatin1String("missing shot data"),       QLatin1String("invalid coordinate values"),
    QLatin1String("filtered: invalid shot"),  QLatin1String("filtered: invalid legacy shot"),
    QLatin1String("processing shot failed"),  QLatin1String("(0,0) coordinates"),
};

// A JSON string comes back without its quotes; other values come back as their JSON text, so the
// number 7 gives "7" and a null gives "null".
QString valueText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// Tells an absent key (nullptr) from a key that holds JSON null (a pointer to that null). The
// pointer leads into the object and lasts only as long as the object is alive and unchanged.
const Json *member(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Takes integers and fractions alike but converts nothing else: the string "1.5" and the value
// true both give none. An absent member may be passed straight in as nullptr.
std::optional<double> number(const Json *value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

QString shotNumber(const Json *value)
{
    return value && !value->is_null() ? valueText(*value) : QStringLiteral("0");
}

// The first run of digits and points after `key`; none when the key is absent or no digit or
// point follows it. A run that does not read as a number counts as 0.
std::optional<double> numberAfter(const QString &line, const QString &key)
{
    // Both patterns are static so that each is compiled once. The class holds no minus sign, so
    // "distance=-2" does not match at all, while "Score=1.2.3" matches and then fails to convert,
    // giving 0.
    static const QRegularExpression score(QStringLiteral("Score=([0-9.]+)"));
    static const QRegularExpression distance(QStringLiteral("distance=([0-9.]+)"));
    const QRegularExpressionMatch match = (key == QLatin1String("Score") ? score : distance).match(line);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

namespace ConsoleLines {

// Tries the phrases first, then the device-info echo, then the JSON keys. The key tests look at
// text and decode nothing, so a key counts only when its colon follows the closing quote directly.
bool isShotMessage(const QString &line)
{
    const QString lower = line.toLower();
    for (const QLatin1String &word : kShotWords)
        if (lower.contains(word))
            return true;
    if (lower.contains(QLatin1String("waiting for device info")) && lower.contains(QLatin1String("echo")))
        return true;
    if (!line.contains(QLatin1Char('{')) || !line.contains(QLatin1Char('}')))
        return false;
    // Runs on the lower-cased line, so capital "X" and "Y" pass here too. A line such as
    // {"S":4,"X":1,"Y":2} still fails for want of "shot" or "miss" and is caught by the
    // case-sensitive test below.
    if (lower.contains(QLatin1String("\"x\":")) && lower.contains(QLatin1String("\"y\":"))
        && (lower.contains(QLatin1String("\"shot\":")) || lower.contains(QLatin1String("\"miss\":"))))
        return true;
    return line.contains(QLatin1String("\"X\":")) && line.contains(QLatin1String("\"Y\":"))
           && line.contains(QLatin1String("\"S\":"));
}

std::optional<Json> embeddedObject(const QString &line)
{
    const qsizetype open = line.indexOf(QLatin1Char('{'));
    const qsizetype close = line.lastIndexOf(QLatin1Char('}'));
    // Also covers a line with an opening brace and no closing one, where close is -1, and one
    // where the last "}" stands before the first "{".
    if (open < 0 || close < open)
        return std::nullopt;
    Json decoded = BoundedJson::parseOrDiscarded<Json>(line.mid(open, close - open + 1).toStdString());
    if (decoded.is_discarded() || !decoded.is_object())
        return std::nullopt;
    return decoded;
}

} // namespace ConsoleLines

// The flags are independent and one line may set several. The marker tests are case-sensitive, so
// "error" in lower case does not set isError.
ConsoleLine ConsoleLine::read(const QString &text)
{
    ConsoleLine line;
    line.text = text;
    line.lower = text.toLower();
    line.isShot = ConsoleLines::isShotMessage(text);
    line.isError = text.contains(QLatin1String("ERROR")) && !text.contains(QLatin1String(">> SENT:"))
                   && !text.contains(QLatin1String(">> SENT JSON:"));
    line.isJsonEcho = text.contains(QLatin1String(">> SENT JSON:")) || text.contains(QLatin1String(">> SHOT JSON:"));
    line.isRawEcho = text.contains(QLatin1String(">> SENT:")) || text.contains(QLatin1String(">> SENT RAW:"));
    if (line.isJsonEcho) {
        const qsizetype open = text.indexOf(QLatin1Char('{'));
        const qsizetype close = text.lastIndexOf(QLatin1Char('}'));
        // The prefix is set together with prettyJson, so a JSON echo that does not decode keeps
        // both unset and is later drawn from its full text.
        if (open >= 0 && close > open) {
            const Json decoded = BoundedJson::parseOrDiscarded<Json>(text.mid(open, close - open + 1).toStdString());
            if (!decoded.is_discarded()) {
                line.prefix = text.left(open).trimmed();
                // The ordered JSON type keeps the keys in the order they were sent, so the
                // indented block reads like the original line.
                line.prettyJson = QString::fromStdString(decoded.dump(2));
            }
        }
    }
    return line;
}

// The order of the tests decides. A decoded JSON echo is a block even if it contains "ERROR"; one
// that did not decode falls through to error or plain, and while formatted JSON is on it is not
// hidden as a raw echo.
ConsoleLineKind ConsoleLine::kind(bool showFormattedJson, bool showRawData) const
{
    if (showFormattedJson && isJsonEcho && prettyJson)
        return ConsoleLineKind::block;
    if (!(showFormattedJson && isJsonEcho) && !showRawData && isRawEcho)
        return ConsoleLineKind::rawEcho;
    return isError ? ConsoleLineKind::error : ConsoleLineKind::plain;
}

// The lower-case form is tried before the capital one. Once a form's keys are present its
// coordinates must be numbers: a string in "x" rejects the line without trying the other form.
std::optional<ConsoleShotRecord> ConsoleShotRecord::fromLine(const QString &line)
{
    if (!line.contains(QLatin1String(">> SHOT JSON:")) || !line.contains(QLatin1Char('{'))
        || !line.contains(QLatin1Char('}')))
        return std::nullopt;
    const std::optional<Json> message = ConsoleLines::embeddedObject(line);
    if (!message)
        return std::nullopt;
    const Json &map = *message;
    ConsoleShotRecord record;
    record.raw = map;
    // Key lookup is case-sensitive. For example {"x":1.5,"y":-2,"shot":3,"T":2} gives shotNum "3",
    // format "5-Bay" and target "2"; adding a "name" key makes it "10m" with an empty target. A
    // message with "miss" but no "shot" gets shotNum "0".
    if (map.contains("x") && map.contains("y") && (map.contains("shot") || map.contains("miss"))) {
        const std::optional<double> x = number(member(map, "x"));
        const std::optional<double> y = number(member(map, "y"));
        if (!x || !y)
            return std::nullopt;
        record.shotNum = shotNumber(member(map, "shot"));
        record.x = *x;
        record.y = *y;
        const std::optional<double> miss = number(member(map, "miss"));
        // Only a numeric 1 (or 1.0) marks a miss; an absent key, another number or a value that is
        // not a number leaves it false.
        record.miss = miss && *miss == 1.0;
        const Json *target = member(map, "T");
        if (target && target->is_number_integer() && !map.contains("name")) {
            record.format = QStringLiteral("5-Bay");
            record.target = valueText(*target);
        } else {
            record.format = QStringLiteral("10m");
        }
        return record;
    }
    if (map.contains("S") && map.contains("X") && map.contains("Y")) {
        const std::optional<double> x = number(member(map, "X"));
        const std::optional<double> y = number(member(map, "Y"));
        if (!x || !y)
            return std::nullopt;
        record.shotNum = shotNumber(member(map, "S"));
        record.x = *x;
        record.y = *y;
        record.format = QStringLiteral("25m");
        return record;
    }
    return std::nullopt;
}

// A value that is not found leaves the earlier one in place, so a later line with only "distance="
// does not erase the score.
void ConsoleShotRecord::takeScore(const QString &line)
{
    if (const std::optional<double> value = numberAfter(line, QStringLiteral("Score")))
        score = value;
    if (const std::optional<double> value = numberAfter(line, QStringLiteral("distance")))
        distance = value;
}

QStringList ConsoleShotRecord::sensorFields() const
{
    if (!raw.contains("N"))
        return {};
    QStringList fields;
    // The list fixes the order of the fields whatever their order in the message, and "N" alone
    // decides whether they are listed.
    for (const char *key : {"N", "E", "S", "W"}) {
        const Json *value = member(raw, key);
        fields << QString::fromLatin1(key) + QStringLiteral(": ") + (value ? valueText(*value) : QStringLiteral("null"));
    }
    return fields;
}

QStringList ConsoleShotRecord::extraFields() const
{
    // These keys are left out whichever form the message has, so "S" does not appear among the
    // extras even when sensorFields returns nothing.
    static const QStringList shown = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("X"), QStringLiteral("Y"),
                                      QStringLiteral("shot"), QStringLiteral("miss"), QStringLiteral("S"),
                                      QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("W"),
                                      QStringLiteral("V_REF"), QStringLiteral("VERSION"), QStringLiteral("T"),
                                      QStringLiteral("ts")};
    QStringList fields;
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (shown.contains(key))
            continue;
        QString value = valueText(it.value());
        // A value of exactly 12 characters stays whole; one of 13 becomes its first 12 and "..",
        // which is 14 on screen.
        if (value.size() > 12)
            value = value.left(12) + QStringLiteral("..");
        fields << key + QStringLiteral(": ") + value;
    }
    return fields;
}
