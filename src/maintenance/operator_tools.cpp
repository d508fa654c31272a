/*
 * Makes one object per registered tool for a scoring screen and stands between those tools and the
 * screen. A tap or a long press from the toolbar is looked up by name and opens the tool, which
 * hands back a view and a state that go to the panel as a signal. What the tools send, log or read
 * passes straight to the screen's context. The firing and disposed flags kept here are shared: the
 * shot gate reads the first, and a running simulation watches both.
 */
#include "maintenance/operator_tools.h"

#include "core/clock.h"
#include "data/access_code_guard.h"
#include "data/settings_service.h"
#include "maintenance/access/operator_code_state.h"
#include "scoring_screen/screen_context.h"

#include <QVariantMap>

#include <algorithm>

// `context` is kept by reference and must outlive this object.
OperatorTools::OperatorTools(const ScreenContext &context, OperatorToolsServices services, QObject *parent)
    : QObject(parent), m_context(context), m_services(std::move(services))
{
    // `dice()` dereferences this pointer unchecked, so a missing source has to stop the program
    // here.
    if (!m_services.dice)
        qFatal("The operator tools need a random source");
    context.shots.addShotGate(this);
    // Each factory receives this object as its context while the constructor still runs; `m_tools`
    // is declared last, so the other members are ready by then.
    for (const OperatorToolRegistration &registration : operatorToolRegistry())
        m_tools.emplace_back(registration.name, registration.make(*this));
}

OperatorTools::~OperatorTools()
{
    // The tools hold a reference to this object, so they go while its members still stand. States
    // parented here go later, with the QObject base.
    m_tools.clear();
}

QVariantList OperatorTools::buttons() const
{
    QVariantList buttons;
    const std::vector<OperatorToolRegistration> &registry = operatorToolRegistry();
    for (const OperatorToolRegistration &registration : registry) {
        if (registration.icon.isEmpty())
            continue;
        // Searches the whole registry, because the tool held on this button may stand before or
        // after it and may have no button of its own.
        const bool holds = std::any_of(registry.begin(), registry.end(), [&registration](const OperatorToolRegistration &other) {
            return other.heldOn == registration.name;
        });
        buttons.append(QVariantMap{{QStringLiteral("name"), registration.name},
                                   {QStringLiteral("icon"), registration.icon},
                                   {QStringLiteral("label"), registration.label},
                                   {QStringLiteral("holds"), holds}});
    }
    return buttons;
}

QVariantList OperatorTools::views() const
{
    QVariantList views;
    for (const OperatorToolRegistration &registration : operatorToolRegistry())
        for (const QUrl &view : registration.views)
            views.append(view);
    return views;
}

// Null for an unknown name, which `tap` turns into false and `make` into null.
OperatorTool *OperatorTools::tool(const QString &name) const
{
    for (const auto &[toolName, tool] : m_tools)
        if (toolName == name)
            return tool.get();
    return nullptr;
}

bool OperatorTools::tap(const QString &name)
{
    OperatorTool *opened = tool(name);
    return opened && opened->open();
}

// Every tool held on `name` is opened, in registry order, and the result of each tap is dropped.
void OperatorTools::hold(const QString &name)
{
    for (const OperatorToolRegistration &registration : operatorToolRegistry())
        if (registration.heldOn == name)
            tap(registration.name);
}

QObject *OperatorTools::make(const QString &name, const QString &what)
{
    OperatorTool *asked = tool(name);
    return asked ? asked->make(what) : nullptr;
}

void OperatorTools::show(const QUrl &view, QObject *state)
{
    emit sheetRequested(view, state);
}

// With `state` as the connection's context object, Qt drops the connection when the state is
// destroyed, so the callback cannot reach a dead state. Nothing is called at connect time: the
// state must get its first value when it is made.
void OperatorTools::followLink(QObject *state, std::function<void(bool)> setConnected)
{
    LinkCommands &link = m_context.link;
    connect(&link, &LinkCommands::connectedChanged, state,
            [&link, setConnected = std::move(setConnected)] { setConnected(link.isConnected()); });
}

Clock &OperatorTools::clock() const
{
    return m_services.clock ? *m_services.clock : Clock::instance();
}

// The state is a child of this object, so `release` accepts it.
OperatorCodeState *OperatorTools::makeCode(const OperatorCode &code, OperatorCodeState::OnMiss onMiss)
{
    if (!m_services.settings)
        return nullptr;
    return new OperatorCodeState(*m_services.settings, clock(), code, onMiss, m_services.attempts, this);
}

bool OperatorTools::isConnected() const { return m_context.link.isConnected(); }
bool OperatorTools::sendSettings(const nlohmann::ordered_json &settings) { return m_context.link.sendSettings(settings); }
bool OperatorTools::sendRawCommand(const QString &text) { return m_context.link.sendRawCommand(text); }
void OperatorTools::log(const QString &line) { m_context.notices.addMessage(line); }

std::optional<EventType> OperatorTools::event() const { return m_context.config.eventType; }
MatchPhase OperatorTools::phase() const { return m_context.clock.phase(); }
int OperatorTools::shotsRemaining() const { return m_context.clock.shotsRemaining(); }
int OperatorTools::remainingTime() const { return m_context.clock.remainingTime(); }
void OperatorTools::setRemainingTime(int seconds) { m_context.clock.setRemainingTime(seconds); }
void OperatorTools::pauseClock() { m_context.clock.pause(); }
bool OperatorTools::isFiring() const { return m_firing; }
void OperatorTools::setFiring(bool on) { m_firing = on; }

QCoro::Task<> OperatorTools::handleDevToolShot(Shot shot)
{
    // The task stays in this coroutine's frame, so it lives until the filing has finished.
    auto filing = m_context.shots.fileDevToolShot(std::move(shot));
    co_await std::move(filing);
}

void OperatorTools::dispose()
{
    // Only the flag changes. `isShown` is false from now on, which ends a simulator run at its
    // next check.
    m_disposed = true;
}

void OperatorTools::release(QObject *state)
{
    // States with another parent, and null, are left alone. Deletion waits for the event loop, so
    // a view may call this from a handler that still uses the state.
    if (state && state->parent() == this)
        state->deleteLater();
}

OperatorToolsPart::~OperatorToolsPart() = default;

// Makes a new set of tools with a copy of the services; a second call would destroy the set before
// it.
void OperatorToolsPart::attach(const ScreenContext &context)
{
    m_tools = std::make_unique<OperatorTools>(context, m_services);
}

void OperatorToolsPart::dispose()
{
    if (m_tools)
        m_tools->dispose();
}

QObject *OperatorToolsPart::state() const { return m_tools.get(); }

QUrl OperatorToolsPart::panel() const { return QUrl(QStringLiteral("qrc:/Tarvex/Maintenance/qml/OperatorToolsPanel.qml")); }
QUrl OperatorToolsPart::toolbarControl() const { return QUrl(QStringLiteral("qrc:/Tarvex/Maintenance/qml/OperatorToolbar.qml")); }
