#pragma once

#include <QString>
#include <QStringView>

#include <nlohmann/json_fwd.hpp>

// Text and JSON helpers of the target link: reading its messages, and what the link writes into
// the message log and the console.
namespace LinkText {

// `text` with the values of password members masked ("STA_PWD":"***"), in compact and in
// indented JSON alike: "STA_PWD", any name ending in "_PWD" or "PASSWORD" (any case), and every
// other secret name of the application. Text without such members comes back unchanged.
QString maskPasswords(const QString &text);

// `text` as one line of plain text: control characters become escapes (\n, \r, \t, \u001b ...),
// so text from the target cannot break or restyle a log line.
QString escapeControlCharacters(const QString &text);

// What a log line may show of outside or outgoing text: passwords masked, controls escaped.
QString safeForLog(const QString &text);

// The target's doubled separators mended: every ", ," becomes ",," and then every ",," becomes ",".
QString repairSeparators(const QString &text);

// The text form of a decoded value as the message log shows it: a text without quotes, a real
// with its decimal part (1.0, Infinity), an integer, true/false, null, or compact JSON.
QString valueText(const nlohmann::ordered_json &value);

// The member `key` of a JSON object, or nullptr when there is none.
const nlohmann::ordered_json *member(const nlohmann::ordered_json &object, const char *key);

// Compact JSON (no blanks, keys in order) and the two-space indented form.
QString compactJson(const nlohmann::ordered_json &value);
QString prettyJson(const nlohmann::ordered_json &value);

// Decodes JSON text. A number too large for a real (1e999) reads as an infinite real instead of
// failing the whole text, so the reader can tell a corrupt reading from a broken message.
// Throws what the JSON reader throws for anything else.
nlohmann::ordered_json parseJson(const QString &text);

// True when the text nests objects and arrays deeper than `limit` (outside strings).
bool nestsDeeperThan(QStringView text, int limit);

} // namespace LinkText
