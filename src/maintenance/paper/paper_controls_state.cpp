/*
 * Holds the values of the paper sheet and turns them into JSON commands for the target. The
 * setters bring slider input into range, and the apply methods build a command from a preset or
 * from the current values. They all end in `send`, which passes the command to the link, the save
 * callback and the log before it signals that the sheet is done. While the link is down, nothing
 * of this happens.
 */
#include "maintenance/paper/paper_controls_state.h"

#include "maintenance/operator_link.h"

#include <algorithm>
#include <cmath>

using Json = nlohmann::ordered_json;

namespace {

struct PaperPreset
{
    const char *name;
    int stepTime;
    const char *description;
};
// The position in this table is the index `applyPreset` takes, and `presets` lists the rows in the
// same order.
constexpr PaperPreset kPaperPresets[] = {
    {"Paper Less", 10, "V2 - Very fast paper advance (Step Time: 10 step)"},
    {"Paper Standard", 15, "V2 - Standard paper advance (Step Time: 15 step)"},
    {"Paper Average", 30, "V2 - Slow paper advance (Step Time: 30 step)"},
    {"Paper Full", 50, "V2 - Very slow paper advance (Step Time: 50 step)"},
};

} // namespace

// The starting time is only clamped, not rounded to a step of 50: 275 would stay 275 until the
// slider moves.
PaperControlsState::PaperControlsState(bool isConnected, int initialPaperTime, OperatorLink &link,
                                       std::function<void(const Json &)> save, QObject *parent)
    : QObject(parent),
      m_isConnected(isConnected),
      m_paperTime(std::clamp(initialPaperTime, 100, 1000)),
      m_link(link),
      m_save(std::move(save))
{
}

// Counts steps from 100 and rounds to the nearest: 270 is 3.4 steps and gives 250, while 275 is
// 3.5, rounds up to 4 and gives 300.
void PaperControlsState::setPaperTime(int ms)
{
    // 100 to 1000 in steps of 50.
    ms = std::clamp(100 + int(std::lround((ms - 100) / 50.0)) * 50, 100, 1000);
    // No signal for an unchanged value, so a slider bound both ways does not keep triggering
    // itself.
    if (ms == m_paperTime)
        return;
    m_paperTime = ms;
    emit valuesChanged();
}

void PaperControlsState::setStepTime(int steps)
{
    steps = std::clamp(steps, 1, 200);
    if (steps == m_stepTime)
        return;
    m_stepTime = steps;
    emit valuesChanged();
}

QVariantList PaperControlsState::presets() const
{
    QVariantList list;
    for (const PaperPreset &preset : kPaperPresets)
        list << QVariantMap{{QStringLiteral("name"), QString::fromLatin1(preset.name)},
                            {QStringLiteral("description"), QString::fromLatin1(preset.description)},
                            {QStringLiteral("stepTime"), preset.stepTime}};
    return list;
}

// The ordered JSON type keeps the keys in the order they are added here.
Json PaperControlsState::stepCommand(int stepTime)
{
    Json command = Json::object();
    command["PAPER_TIME"] = 0;
    command["STEP_TIME"] = stepTime;
    command["STEP_COUNT"] = 1;
    return command;
}

void PaperControlsState::send(const Json &command, const QString &logLine)
{
    // Without a link the command is neither saved nor logged, and `done` is not emitted, so the
    // sheet is not told to close.
    if (!m_isConnected)
        return;
    m_link.sendSettings(command);
    if (m_save)
        m_save(command);
    m_link.log(logLine);
    // Comes last, since a receiver may let this state go.
    emit done();
}

void PaperControlsState::applyPreset(int index)
{
    // The index comes from the view, so one outside the table is ignored. Index 1 sends a step
    // time of 15.
    if (index < 0 || index >= int(std::size(kPaperPresets)))
        return;
    const int steps = kPaperPresets[index].stepTime;
    send(stepCommand(steps), QStringLiteral(">> STEP_TIME:%1, STEP_COUNT:1").arg(steps));
}

void PaperControlsState::applyPaperTime()
{
    Json command = Json::object();
    command["PAPER_TIME"] = m_paperTime;
    send(command, QStringLiteral(">> PAPER_TIME:%1 (V1)").arg(m_paperTime));
}

void PaperControlsState::applyStepTime()
{
    send(stepCommand(m_stepTime), QStringLiteral(">> STEP_TIME:%1, STEP_COUNT:1 (V2)").arg(m_stepTime));
}

void LedControlsState::setConnected(bool connected)
{
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    emit isConnectedChanged();
}

void PaperControlsState::setConnected(bool connected)
{
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    emit isConnectedChanged();
}
