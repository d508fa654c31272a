#pragma once

#include "data/access_code_guard.h"
#include "maintenance/access/operator_code_state.h"
#include "maintenance/operator_link.h"
#include "maintenance/operator_tool.h"
#include "match/programme.h"
#include "scoring_screen/screen_part.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AttemptRecords;
class Clock;
class OtaService;
class SettingsService;
class TimerHandle;

// What the operator's tools are given by the composition root.
struct OperatorToolsServices
{
    SettingsService *settings = nullptr;
    OtaService *ota = nullptr;
    Clock *clock = nullptr;
    AttemptRecords *attempts = nullptr; // none: the settings store
    RandomSource *dice = nullptr;
    // Closes the application (the system sheet's shutdown).
    std::function<void()> exitApplication;
};

// The operator's tools on the scoring screen: the registered tools (operator_tools_registry.cpp),
// made for this screen, whose buttons the toolbar shows and whose sheets and dialogs the panel
// shows by their view's URL with the state the tool hands it; the view lets the state go when it
// is done with it. Everything sent goes through the screen's link view. While a tool fires
// simulated shots, the tools are the shot road's gate that lets only those shots through.
class OperatorTools : public QObject,
                      public OperatorLink,
                      public SimulatorHost,
                      public ShotGate,
                      public OperatorToolContext
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the scoring screen")
    // Per button, in the toolbar's order: "name" (its object name), "icon" (the key of its glyph),
    // "label" and "holds" (a tool opens on its long press).
    Q_PROPERTY(QVariantList buttons READ buttons CONSTANT)
    // Every view a tool shows, in the tools' order: the panel loads them with the screen.
    Q_PROPERTY(QVariantList views READ views CONSTANT)

public:
    OperatorTools(const ScreenContext &context, OperatorToolsServices services, QObject *parent = nullptr);
    ~OperatorTools() override;

    // OperatorLink.
    bool isConnected() const override;
    bool sendSettings(const nlohmann::ordered_json &settings) override;
    bool sendRawCommand(const QString &text) override;
    void log(const QString &line) override;

    // SimulatorHost.
    std::optional<EventType> event() const override;
    MatchPhase phase() const override;
    int shotsRemaining() const override;
    int remainingTime() const override;
    void setRemainingTime(int seconds) override;
    void pauseClock() override;
    bool isFiring() const override;
    void setFiring(bool on) override;
    bool isShown() const override { return !m_disposed; }
    QCoro::Task<> handleDevToolShot(Shot shot) override;

    // ShotGate: while the simulator fires, only its own shots pass.
    bool admitsShot(const ShotSource &source) const override { return !m_firing || source.isDevToolShot; }

    // OperatorToolContext.
    const ScreenContext &screen() const override { return m_context; }
    SettingsService *settings() const override { return m_services.settings; }
    OtaService *ota() const override { return m_services.ota; }
    Clock &clock() const override;
    RandomSource &dice() const override { return *m_services.dice; }
    const std::function<void()> &exitApplication() const override { return m_services.exitApplication; }
    std::vector<std::unique_ptr<TimerHandle>> &delayed() override { return m_delayed; }
    OperatorLink &link() override { return *this; }
    SimulatorHost &host() override { return *this; }
    QObject &owner() override { return *this; }
    bool isDisposed() const override { return m_disposed; }
    OperatorCodeState *makeCode(const OperatorCode &code, OperatorCodeState::OnMiss onMiss) override;
    void show(const QUrl &view, QObject *state) override;
    void followLink(QObject *state, std::function<void(bool)> setConnected) override;

    void dispose();

    QVariantList buttons() const;
    QVariantList views() const;

    // A button's tap: the tool of that name opens; false when none did (no such tool, or the
    // screen is going).
    Q_INVOKABLE bool tap(const QString &name);
    // A button's long press: the tool held on it opens.
    Q_INVOKABLE void hold(const QString &name);
    // A further state a tool's view asks of its tool (see OperatorTool::make).
    Q_INVOKABLE QObject *make(const QString &tool, const QString &what);
    // Lets a state the view is done with go.
    Q_INVOKABLE void release(QObject *state);

signals:
    // Shows `view` with `state` (the panel loads the view and hands it the state).
    void sheetRequested(const QUrl &view, QObject *state);

private:
    OperatorTool *tool(const QString &name) const;

    const ScreenContext &m_context;
    OperatorToolsServices m_services;
    // The system sheets' exit and LED restore: they outlast a closed sheet, not the screen.
    std::vector<std::unique_ptr<TimerHandle>> m_delayed;
    bool m_firing = false;
    bool m_disposed = false;
    // Made last, gone first: the tools hold their context.
    std::vector<std::pair<QString, std::unique_ptr<OperatorTool>>> m_tools;
};

// The tools as a part of every scoring screen: their buttons stand first among the toolbar's tools,
// and their sheets open over the screen from the side column's (empty) panel.
class OperatorToolsPart : public ScreenPart
{
public:
    explicit OperatorToolsPart(OperatorToolsServices services) : m_services(std::move(services)) {}
    ~OperatorToolsPart() override;

    void attach(const ScreenContext &context) override;
    void dispose() override;
    QObject *state() const override;
    QUrl panel() const override;
    QUrl toolbarControl() const override;
    ToolbarPlace toolbarPlace() const override { return ToolbarPlace::tools; }

private:
    OperatorToolsServices m_services;
    std::unique_ptr<OperatorTools> m_tools;
};
