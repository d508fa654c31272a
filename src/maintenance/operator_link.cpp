/*
 * Checks and sends what an operator types, and builds the target names offered for choice.
 * sendConsoleRaw chooses between JSON settings and a raw command by the text's outer braces, and
 * logs the outcome with secrets redacted.
 */
#include "maintenance/operator_link.h"

#include "core/secret_redaction.h"
#include "data/bounded_json.h"

#include <QStringList>

using Json = nlohmann::ordered_json;

namespace OperatorCommands {

bool sendConsoleRaw(OperatorLink &link, const QString &text)
{
    if (!link.isConnected()) {
        link.log(QStringLiteral("Cannot send command: Not connected"));
        return false;
    }
    bool written = false;
    // The text is not trimmed here, so a leading space makes it a raw command. Text in braces that
    // fails to decode is refused, not sent raw.
    if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'))) {
        const Json decoded = BoundedJson::parseOrDiscarded<Json>(text.toStdString());
        if (decoded.is_discarded() || !decoded.is_object()) {
            link.log(QStringLiteral("Error sending command: ")
                     + (decoded.is_discarded() ? QStringLiteral("not valid JSON: ") : QStringLiteral("not a JSON object: "))
                     + redactSecrets(text));
            return false;
        }
        written = link.sendSettings(decoded);
    } else {
        written = link.sendRawCommand(text);
    }
    if (written)
        link.log(QStringLiteral("Sent command: ") + redactSecrets(text));
    return written;
}

// Returns the JSON value itself, so 5 stays an integer and 5.0 a fraction; a quoted "5" gives
// none.
std::optional<Json> oneNumber(const QString &text)
{
    const Json decoded = BoundedJson::parseOrDiscarded<Json>(text.trimmed().toStdString());
    if (decoded.is_discarded() || !decoded.is_number())
        return std::nullopt;
    return decoded;
}

// Pads to two digits: 7 gives "LANE07" and 30 gives "LANE30".
QString targetName(int nameId)
{
    return nameId == 0 ? QStringLiteral("TARVEX") : QStringLiteral("LANE%1").arg(nameId, 2, 10, QLatin1Char('0'));
}

QStringList targetNameEntries()
{
    QStringList entries;
    // Ids run from 0 without gaps, so an entry's position equals its id, as in "7 - LANE07".
    for (int id = 0; id <= 30; ++id)
        entries << QString::number(id) + QStringLiteral(" - ") + targetName(id)
                       + (id == 0 ? QStringLiteral(" (Default)") : QString());
    return entries;
}

} // namespace OperatorCommands
