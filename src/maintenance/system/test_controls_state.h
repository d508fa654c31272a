#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

class FirmwarePanelState;
class OperatorLink;
class TimerHandle;

// The delayed actions of a system sheet (the exit after a shutdown, the LED restore after its
// test), kept by whoever made the sheet: they run even when the sheet was closed meanwhile.
using DelayedActions = std::vector<std::unique_ptr<TimerHandle>>;

// The test and system sheet ("System Controls"): power, hardware tests and the target's
// configuration. Every command is a one-object map sent through the OperatorLink; what was sent
// is logged only when it was written, and so are the shutdown's exit and the LED test's restore.
// The exit goes through a hook the application gives (a test sees it instead of an exit).
// `link` and `delayed` outlive the sheet.
class TestControlsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's operator tools")
    Q_MOC_INCLUDE("maintenance/system/firmware_panel_state.h")
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(QStringList targetNames READ targetNames CONSTANT)
    // The firmware panel's state shown in the sheet (none without an update service): the sheet's
    // child, given before the sheet is shown.
    Q_PROPERTY(FirmwarePanelState *firmware READ firmware CONSTANT)

public:
    static constexpr int kExitDelayMs = 1500;
    static constexpr int kLedRestoreMs = 20000;
    static constexpr int kLedRestoreBrightness = 75;

    TestControlsState(bool isConnected, OperatorLink &link, int factoryResetNumber, std::function<void()> exitApplication,
                      DelayedActions &delayed, QObject *parent = nullptr);
    ~TestControlsState() override;

    bool isConnected() const { return m_isConnected; }
    // The scoring screen's connected flag as it moves while the sheet is open.
    void setConnected(bool connected);
    // Each section: "title" and "buttons", each button "label", "icon", "tooltip", "tone" (green,
    // orange, blue, red or grey), "confirm" (the question asked first, empty: none) and "admin"
    // (behind the target admin password).
    QVariantList sections() const;
    QStringList targetNames() const;
    FirmwarePanelState *firmware() const { return m_firmware; }
    void setFirmware(FirmwarePanelState *firmware) { m_firmware = firmware; }

    // A command button (not an admin one), after its confirmation where it has one.
    Q_INVOKABLE void press(const QString &label);
    // The name selection's "Set Name".
    Q_INVOKABLE void setTargetName(int nameId);
    // The final confirmation's "Yes, Factory Reset".
    Q_INVOKABLE void factoryReset();

signals:
    void isConnectedChanged();
    // "Target Name Update Sent" with the name, after a written NAME_ID.
    void nameUpdateSent(const QString &name);
    // "Factory Reset Initiated", after a written INIT.
    void factoryResetSent();
    void notice(const QString &text, const QString &tone);

private:
    bool sendStep(const QString &label, const nlohmann::ordered_json &command, bool isShutdown);

    bool m_isConnected;
    OperatorLink &m_link;
    int m_factoryResetNumber;
    std::function<void()> m_exit;
    DelayedActions &m_delayed;
    FirmwarePanelState *m_firmware = nullptr;
};
