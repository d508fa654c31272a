#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// What the operator's tools may do with the target and the scoring screen's log: every command
// they make goes through here, and each send says whether it was written to the target.
class OperatorLink
{
public:
    virtual ~OperatorLink() = default;

    // The scoring screen's live connected flag.
    virtual bool isConnected() const = 0;
    // The map as one JSON object (the link logs its own lines); false when not written.
    virtual bool sendSettings(const nlohmann::ordered_json &settings) = 0;
    // The text unchanged; false when not written.
    virtual bool sendRawCommand(const QString &text) = 0;
    // One line of the scoring screen's message log.
    virtual void log(const QString &line) = 0;
};

namespace OperatorCommands {

// The console's raw command: while the screen is not connected the line "Cannot send command: Not
// connected" and nothing sent; a text in braces must decode to one JSON object, which goes out as
// settings; any other text goes out unchanged. Then "Sent command: " and the text (secrets
// masked), or "Error sending command: " and the reason with nothing sent. True when written.
bool sendConsoleRaw(OperatorLink &link, const QString &text);

// `text` as one JSON number (blanks around it allowed), exactly as typed (12 stays whole, 1.50
// stays a real); none for anything else, so typed text never becomes more than one value.
std::optional<nlohmann::ordered_json> oneNumber(const QString &text);

// The name of a target name id: "TARVEX" for 0, "LANE01" to "LANE30" for 1 to 30.
QString targetName(int nameId);
// The 31 entries of the name choice: the id, " - " and the name, "(Default)" after id 0's.
QStringList targetNameEntries();

} // namespace OperatorCommands
