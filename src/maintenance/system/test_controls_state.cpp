/*
 * Offers the target's test and setup buttons as grouped data for the view and turns a press into a
 * one-key JSON command. Plain buttons go through `press()`, while the admin ones have their own
 * methods with their own values. Both paths end in `sendStep()`, which writes to the link, logs,
 * and schedules the follow-up of a shutdown or an LED test. Those follow-ups are kept in a list
 * the sheet does not own, and they capture nothing of the sheet itself.
 */
#include "maintenance/system/test_controls_state.h"

#include "core/clock.h"
#include "core/secret_redaction.h"
#include "maintenance/operator_link.h"

using Json = nlohmann::ordered_json;

namespace {

struct TestButton
{
    const char *section;
    const char *label;
    const char *icon;
    const char *key; // the command's key; its value is 0 unless `value` says otherwise
    int value;
    const char *tooltip;
    const char *tone;
    const char *confirm;
    bool admin;
};

// Rows of one section must stay adjacent, because `sections()` starts a new group whenever the
// section name changes. Labels must be unique, since `press()` finds its row by label.
const TestButton kButtons[] = {
    {"Power Controls", "Turn On Machine", "playArrow", "GET_NAME", 0,
     "Turn on the target machine and get device info", "green", "", false},
    {"Power Controls", "Shutdown Machine", "stop", "BYE", 0, "Safely shutdown the target machine and exit app",
     "orange", "Are you sure you want to turn off the machine and exit app?", false},
    {"Power Controls", "Restart Target", "refresh", "RESET", 0, "Restart the target device", "blue",
     "Are you sure you want to restart the target?", false},
    {"Hardware Tests", "Connection Check", "wifiTethering", "ECHO", 0, "Tests basic communication", "grey", "", false},
    {"Hardware Tests", "Test Paper", "description", "TEST", 6, "Tests paper feed mechanism", "grey", "", false},
    {"Hardware Tests", "Test LED", "flashOn", "TEST", 14, "Tests target illumination", "grey", "", false},
    {"System Configuration", "Set Target Name", "edit", "NAME_ID", 0, "Change the target device name (admin only)",
     "grey", "", true},
    {"System Configuration", "Factory Reset", "warning", "INIT", 0,
     "Reset all target settings to factory defaults (admin only)", "red", "", true},
};

} // namespace

TestControlsState::TestControlsState(bool isConnected, OperatorLink &link, int factoryResetNumber,
                                     std::function<void()> exitApplication, DelayedActions &delayed,
                                     QObject *parent)
    : QObject(parent),
      m_isConnected(isConnected),
      m_link(link),
      m_factoryResetNumber(factoryResetNumber),
      m_exit(std::move(exitApplication)),
      m_delayed(delayed)
{
}

TestControlsState::~TestControlsState() = default;

QVariantList TestControlsState::sections() const
{
    QVariantList sections;
    QString current;
    QVariantList buttons;
    // Closes the group collected so far; the empty title before the first row is skipped so that
    // no blank section appears.
    auto flush = [&] {
        if (!current.isEmpty())
            sections << QVariantMap{{QStringLiteral("title"), current}, {QStringLiteral("buttons"), buttons}};
        buttons.clear();
    };
    for (const TestButton &button : kButtons) {
        if (current != QLatin1String(button.section)) {
            flush();
            current = QString::fromLatin1(button.section);
        }
        buttons << QVariantMap{{QStringLiteral("label"), QString::fromLatin1(button.label)},
                               {QStringLiteral("icon"), QString::fromLatin1(button.icon)},
                               {QStringLiteral("tooltip"), QString::fromLatin1(button.tooltip)},
                               {QStringLiteral("tone"), QString::fromLatin1(button.tone)},
                               {QStringLiteral("confirm"), QString::fromLatin1(button.confirm)},
                               {QStringLiteral("admin"), button.admin}};
    }
    // The loop closes a group only when the next one begins, so the last one is closed here.
    flush();
    return sections;
}

QStringList TestControlsState::targetNames() const
{
    return OperatorCommands::targetNameEntries();
}

void TestControlsState::press(const QString &label)
{
    if (!m_isConnected)
        return;
    for (const TestButton &button : kButtons) {
        // Admin rows are passed over: their table value of 0 is not what gets sent, as
        // `setTargetName()` and `factoryReset()` supply the real one.
        if (label != QLatin1String(button.label) || button.admin)
            continue;
        Json command = Json::object();
        command[button.key] = button.value;
        sendStep(label, command, QLatin1String(button.key) == QLatin1String("BYE"));
        return;
    }
}

bool TestControlsState::sendStep(const QString &label, const Json &command, bool isShutdown)
{
    // The scoring screen's send callback: the link logs the write; the sheet's lines follow only
    // when it was written.
    if (!m_link.sendSettings(command)) {
        emit notice(label + QStringLiteral(" was not sent: the target is not connected"), QStringLiteral("error"));
        return false;
    }
    m_link.log(QStringLiteral("Sent test command: ") + redactSecrets(QString::fromStdString(command.dump())));
    m_link.log(QStringLiteral("Sent command: ") + label);
    // The default of -1 keeps a command without the key from matching, as 0 is the real shutdown
    // value.
    if (isShutdown && command.value("BYE", -1) == 0) {
        m_link.log(QStringLiteral("Device shutdown initiated - App will exit in 1500ms"));
        // The callback holds its own copy of the exit function, so it does not depend on the sheet
        // still being there 1500 ms later. That function may be empty, hence the test.
        m_delayed.push_back(Clock::instance().singleShot(kExitDelayMs, [exit = m_exit] {
            if (exit)
                exit();
        }));
    }
    // 14 is the value of the "Test LED" row; the paper test sends 6 under the same key and
    // schedules nothing.
    if (command.value("TEST", -1) == 14) {
        m_link.log(QStringLiteral("LED test initiated - will restore to 75% brightness after completion"));
        // Captures the link's address rather than `this`, so the link must outlive the pending
        // action. The brightness is set to a fixed level, not to what it was before the test, and
        // success is logged only if the write went through.
        m_delayed.push_back(Clock::instance().singleShot(kLedRestoreMs, [link = &m_link] {
            Json restore = Json::object();
            restore["LED_BRIGHT"] = kLedRestoreBrightness;
            if (link->sendSettings(restore))
                link->log(QStringLiteral(">> LED test completed - brightness restored to 75%"));
        }));
    }
    return true;
}

void TestControlsState::setTargetName(int nameId)
{
    // Ids 0 to 30 are accepted, both ends included; 31 is dropped without a notice.
    if (!m_isConnected || nameId < 0 || nameId > 30)
        return;
    m_link.log(QStringLiteral("Sending NAME_ID command with value: ") + QString::number(nameId));
    Json command = Json::object();
    command["NAME_ID"] = nameId;
    // The signal means that the command was written to the link, not that the target has confirmed
    // the name.
    if (sendStep(QStringLiteral("Set Target Name"), command, false))
        emit nameUpdateSent(OperatorCommands::targetName(nameId));
}

void TestControlsState::factoryReset()
{
    if (!m_isConnected)
        return;
    Json command = Json::object();
    // Uses the number handed over at construction, so a settings change while the sheet is open is
    // not picked up.
    command["INIT"] = m_factoryResetNumber;
    if (sendStep(QStringLiteral("Factory Reset"), command, false))
        emit factoryResetSent();
}

void TestControlsState::setConnected(bool connected)
{
    // An unchanged value emits nothing, so repeated reports of the same state do not refresh the
    // view.
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    emit isConnectedChanged();
}
