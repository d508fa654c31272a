/*
 * Feeds log lines to two models, one for the filtered list and one for the shot cards, and turns
 * the operator's input into commands for the link. Lines from the setup and lines arriving later
 * take the same path through takeLine(). The filter settings live in the log model, while the
 * other view settings are kept here. Typed commands are checked before they are sent, and refusals
 * come back as notices or as log lines. Calibration is only requested by a signal, for a listener
 * to act on.
 */
#include "maintenance/console/command_console_state.h"

#include "data/bounded_json.h"
#include "maintenance/console/console_log_model.h"
#include "maintenance/console/shot_card_model.h"
#include "maintenance/operator_link.h"
#include "rules/mode_traits.h"

#include <algorithm>

using Json = nlohmann::ordered_json;

// The link is held by reference and must outlive the console; the two models are children of this
// object and are deleted with it.
CommandConsoleState::CommandConsoleState(Setup setup, OperatorLink &link, QObject *parent)
    : QObject(parent),
      m_setup(std::move(setup)),
      m_link(link),
      m_log(new ConsoleLogModel(this)),
      m_shots(new ShotCardModel(this))
{
    // The log as it stood when the console opened: every line read once, shots made into cards.
    for (const QString &line : std::as_const(m_setup.messages))
        takeLine(line);
    // Both models have read the lines by now, so the setup's copy is dropped.
    m_setup.messages.clear();
}

CommandConsoleState::~CommandConsoleState() = default;

void CommandConsoleState::takeLine(const QString &line)
{
    // The count before and after tells whether the line made the list longer. The shot cards get
    // the line either way, so lineShown concerns the list alone.
    const int shown = m_log->count();
    m_log->append(line);
    m_shots->take(line);
    if (m_log->count() > shown)
        emit lineShown();
}

void CommandConsoleState::setGridView(bool on)
{
    // An unchanged value returns early here; the setters further down that emit viewChanged do so
    // even when the value stays the same.
    if (m_gridView == on)
        return;
    m_gridView = on;
    emit viewChanged();
}

bool CommandConsoleState::shotsOnly() const { return m_log->filters().shotsOnly; }
bool CommandConsoleState::showFormattedJson() const { return m_log->filters().showFormattedJson; }
bool CommandConsoleState::showRawData() const { return m_log->filters().showRawData; }
QString CommandConsoleState::filterText() const { return m_log->filters().text; }

void CommandConsoleState::setShotsOnly(bool on)
{
    // The filters are replaced as a whole, so each filter setter copies the current set, changes
    // its one field and hands the set back. Starting from a fresh Filters would reset the others.
    ConsoleLogModel::Filters filters = m_log->filters();
    filters.shotsOnly = on;
    m_log->setFilters(filters);
    emit viewChanged();
}

void CommandConsoleState::setShowFormattedJson(bool on)
{
    ConsoleLogModel::Filters filters = m_log->filters();
    filters.showFormattedJson = on;
    m_log->setFilters(filters);
    emit viewChanged();
}

void CommandConsoleState::setShowRawData(bool on)
{
    ConsoleLogModel::Filters filters = m_log->filters();
    filters.showRawData = on;
    m_log->setFilters(filters);
    emit viewChanged();
}

void CommandConsoleState::setFilterText(const QString &text)
{
    ConsoleLogModel::Filters filters = m_log->filters();
    filters.text = text;
    m_log->setFilters(filters);
    emit viewChanged();
}

void CommandConsoleState::setAutoScroll(bool on)
{
    m_autoScroll = on;
    emit viewChanged();
}

void CommandConsoleState::setJsonMode(bool on)
{
    m_jsonMode = on;
    emit viewChanged();
}

QStringList CommandConsoleState::targetNames() const
{
    return OperatorCommands::targetNameEntries();
}

void CommandConsoleState::setSelectedNameId(int id)
{
    // Clamping comes before the comparison: 45 becomes 30, and if 30 is already selected no signal
    // goes out.
    id = std::clamp(id, 0, 30);
    if (m_selectedNameId == id)
        return;
    m_selectedNameId = id;
    emit selectedNameIdChanged();
}

QVariantList CommandConsoleState::adminSections() const
{
    // Each button is a map with a label for the view and the command text that goes with it. Both
    // are plain ASCII, which fromLatin1 converts unchanged.
    auto button = [](const char *label, const char *command) {
        return QVariantMap{{QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("command"), QString::fromLatin1(command)}};
    };
    return {
        QVariantMap{{QStringLiteral("title"), QStringLiteral("System Diagnostics")},
                    {QStringLiteral("buttons"),
                     QVariantList{button("Run Full Diagnostics", R"({"TEST":1})"), button("Sensor Test", R"({"TEST":1})"),
                                  button("Paper Test", R"({"TEST":6})"), button("LED Test", R"({"TEST":14})")}}},
        // "Calibrate Target" stands among these in the view: an empty command marks it.
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Advanced Configuration")},
                    {QStringLiteral("buttons"),
                     QVariantList{button("Reset Settings", R"({"RESET":1})"),
                                  button("Factory Reset", R"({"FACTORY_RESET":1})"), button("Calibrate Target", ""),
                                  button("Backup Settings", R"({"NONVOL_BACKUP":0})"),
                                  button("Restore Settings", R"({"NONVOL_RESTORE":0})")}}},
    };
}

QStringList CommandConsoleState::sensorKeys() const
{
    // This list is also the gate in sendSensorValue(): a key that is not in it is never sent from
    // there, so a new sensor field needs its key added here.
    return {QStringLiteral("NORTH_X"), QStringLiteral("NORTH_Y"), QStringLiteral("SOUTH_X"), QStringLiteral("SOUTH_Y"),
            QStringLiteral("EAST_X"),  QStringLiteral("EAST_Y"),  QStringLiteral("WEST_X"),  QStringLiteral("WEST_Y")};
}

bool CommandConsoleState::sendCustomCommand(const QString &text)
{
    // Every false return leaves the text in the field, so the operator can correct it or try
    // again.
    if (!m_setup.isConnected) {
        emit notice(QStringLiteral("Not connected to target"), QStringLiteral("error"));
        return false;
    }
    const QString command = text.trimmed();
    // Text made only of spaces is empty after trimming and is dropped without a notice.
    if (command.isEmpty())
        return false;
    // Outside JSON mode the trimmed text goes out without being parsed.
    if (!m_jsonMode) {
        OperatorCommands::sendConsoleRaw(m_link, command);
        return true;
    }
    // Text that fails to parse comes back as a discarded value, which is tested below instead of
    // catching an exception.
    const Json decoded = BoundedJson::parseOrDiscarded<Json>(command.toStdString());
    // Valid JSON is not enough, as settings must be an object: [1] parses but is refused with
    // "expected a JSON object, got array".
    if (decoded.is_discarded() || !decoded.is_object()) {
        const QString error = decoded.is_discarded()
                                  ? QStringLiteral("the text is not valid JSON")
                                  : QStringLiteral("expected a JSON object, got ") + QString::fromLatin1(decoded.type_name());
        emit notice(QStringLiteral("Invalid JSON: ") + error, QStringLiteral("error"));
        return false;
    }
    m_link.sendSettings(decoded);
    return true;
}

void CommandConsoleState::sendAdminCommand(const QString &command)
{
    // The text goes out as it stands, whatever the JSON mode is.
    OperatorCommands::sendConsoleRaw(m_link, command);
}

void CommandConsoleState::sendOneNumber(const QString &key, const QString &text)
{
    const std::optional<Json> value = OperatorCommands::oneNumber(text);
    if (!value) {
        // Typed text never becomes part of the command: anything but one number is refused.
        m_link.log(QStringLiteral("Error sending command: %1 takes one number").arg(key));
        return;
    }
    // Building the object and dumping it leaves quoting and number format to the JSON library: key
    // ANGLE with the value 5 becomes {"ANGLE":5}.
    Json command = Json::object();
    command[key.toStdString()] = *value;
    OperatorCommands::sendConsoleRaw(m_link, QString::fromStdString(command.dump()));
}

bool CommandConsoleState::setAngle(const QString &text)
{
    if (text.isEmpty())
        return false;
    // A refused text still leads to true below, so the field is emptied and the log line is what
    // tells the operator.
    sendOneNumber(QStringLiteral("ANGLE"), text);
    return true;
}

void CommandConsoleState::sendSensorValue(const QString &key, const QString &text)
{
    // An empty field or an unknown key ends here silently, with neither a notice nor a log line.
    if (text.isEmpty() || !sensorKeys().contains(key))
        return;
    sendOneNumber(key, text);
}

void CommandConsoleState::setTargetName()
{
    if (!m_setup.isConnected) {
        emit notice(QStringLiteral("Not connected to target"), QStringLiteral("error"));
        return;
    }
    Json command = Json::object();
    command["NAME_ID"] = m_selectedNameId;
    // The success notice depends on the link accepting the command, not on an answer from the
    // target.
    if (m_link.sendSettings(command))
        emit notice(QStringLiteral("Target name changed to ") + OperatorCommands::targetName(m_selectedNameId),
                    QStringLiteral("success"));
    else
        emit notice(QStringLiteral("Target name not changed: the command could not be sent"), QStringLiteral("error"));
}

void CommandConsoleState::calibrate()
{
    // Without a connection or an event type the press does nothing; the wrong match mode, checked
    // next, is explained to the operator.
    if (!canCalibrate())
        return;
    if (!modeTraits(m_setup.matchMode).calibrates) {
        emit notice(QStringLiteral("Calibration is only available in Practice mode"), QStringLiteral("info"));
        return;
    }
    emit calibrationWizardRequested();
}
