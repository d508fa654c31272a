/*
 * Asks the shooter what to do about a target that cannot run the event, as a coroutine: show()
 * fills the labels, opens and waits, and disconnect() or changeEvent() end the wait through
 * answer(). One question is open at a time, and all calls share the same fields.
 */
#include "scoring_screen/wrong_target_dialog.h"

#include <QCoroSignal>
#include <QPointer>

QCoro::Task<std::optional<WrongDeviceAction>> WrongTargetDialog::show(DeviceInfo info, EventType event)
{
    // A question still open ends with no answer before its labels are overwritten.
    if (m_open)
        answer(std::nullopt);
    // The dialog may be destroyed during the wait; no member may be read after it until this
    // pointer is checked.
    QPointer<WrongTargetDialog> self(this);
    const TargetModel model = info.targetModel();
    m_modelLabel = TargetModelExtension::displayName(model);
    m_eventLabel = deviceEventLabel(event);
    m_supported = TargetModelExtension::supportedEvents(model);
    m_answer.reset();
    emit contentChanged();
    m_open = true;
    emit isOpenChanged();
    auto answering = qCoro(this, &WrongTargetDialog::answered);
    emit opened();
    // A slot of opened() may have answered already, and then there is nothing left to wait for.
    if (m_open)
        co_await std::move(answering);
    if (!self)
        co_return std::nullopt;
    std::optional<WrongDeviceAction> action = m_answer;
    co_return action;
}

QStringList WrongTargetDialog::supportedEvents() const
{
    QStringList labels;
    for (EventType event : m_supported)
        labels << deviceEventLabel(event);
    return labels;
}

// Hides QObject::disconnect in this class; dropping signal connections needs the qualified name.
void WrongTargetDialog::disconnect()
{
    if (m_open)
        answer(WrongDeviceAction{WrongDeviceAction::Kind::disconnect, std::nullopt});
}

// The row counts in m_supported, the same order as supportedEvents(); a row outside it leaves the
// dialog open.
void WrongTargetDialog::changeEvent(int row)
{
    if (m_open && row >= 0 && row < m_supported.size())
        answer(WrongDeviceAction{WrongDeviceAction::Kind::changeEvent, m_supported.at(row)});
}

// Stores the answer and the closed state before either signal, so listeners and the resumed show()
// read final values.
void WrongTargetDialog::answer(std::optional<WrongDeviceAction> action)
{
    m_answer = action;
    m_open = false;
    emit isOpenChanged();
    emit answered();
}
