/*
 * Puts the wrong-target question on screen and hands its answer back to the coroutine that asked.
 * show() fills the texts, opens the dialog and suspends on a OneShowing; the slots the view calls,
 * and dismiss(), all end in answer(), which closes the dialog and ends that showing so that show()
 * resumes. Each of those paths does nothing while the dialog is closed.
 */
#include "connection/wrong_target_dialog.h"

#include "connection/connection_presentation.h"
#include "link/device_detection_service.h"
#include "link/link_text.h"

#include "core/one_showing.h"

QCoro::Task<std::optional<WrongDeviceAction>> WrongTargetDialog::show(DeviceInfo info, EventType event)
{
    // The earlier show() completes with none before its m_showing is replaced, so its caller is
    // not left waiting.
    if (m_open)
        answer(std::nullopt);
    const TargetModel model = info.targetModel();
    m_modelLabel = TargetModelExtension::displayName(model);
    m_eventLabel = deviceEventLabel(event);
    m_supported = TargetModelExtension::supportedEvents(model);
    m_targetName = info.name && !info.name->isEmpty() ? LinkText::safeForLog(*info.name) : QStringLiteral("Unknown Target");
    m_modelKey = ConnectionPresentation::modelKey(model);
    m_version = info.formattedVersion();
    DeviceValidationResult validation;
    validation.model = model;
    validation.event = event;
    validation.isCompatible = TargetModelExtension::supportsEvent(model, event);
    validation.suggestedEvent = DeviceDetectionService::findBestAlternativeEvent(model, event);
    m_message = validation.incompatibilityMessage();
    m_suggested = validation.suggestedEvent;
    // Announced before m_open is set, so the view has the new texts when it appears.
    emit contentChanged();
    m_open = true;
    // This showing's end and answer, apart from any showing before or after it.
    m_showing = new OneShowing(this);
    // Taken before the signals go out: a slot that answers at once clears m_showing.
    auto answering = m_showing->ended();
    emit isOpenChanged();
    emit opened();
    const std::any action = co_await std::move(answering);
    co_return OneShowing::resultAs<std::optional<WrongDeviceAction>>(action);
}

QString WrongTargetDialog::chipLabel(EventType event)
{
    return event == EventType::rifle3P50m ? QStringLiteral("50m Rifle 3P") : deviceEventLabel(event);
}

QStringList WrongTargetDialog::supportedEvents() const
{
    QStringList labels;
    for (EventType event : m_supported)
        labels << chipLabel(event);
    return labels;
}

int WrongTargetDialog::recommendedRow() const
{
    return m_suggested ? int(m_supported.indexOf(*m_suggested)) : -1;
}

QString WrongTargetDialog::useLabel() const
{
    return m_suggested ? QStringLiteral("Use ") + chipLabel(*m_suggested) : QString();
}

void WrongTargetDialog::useRecommended()
{
    if (m_open && m_suggested)
        answer(WrongDeviceAction{WrongDeviceAction::Kind::changeEvent, m_suggested});
}

void WrongTargetDialog::disconnect()
{
    if (m_open)
        answer(WrongDeviceAction{WrongDeviceAction::Kind::disconnect, std::nullopt});
}

void WrongTargetDialog::dismiss()
{
    if (m_open)
        answer(std::nullopt);
}

void WrongTargetDialog::changeEvent(int row)
{
    // The row comes from the view, so it is checked against the present list; with three events
    // only 0 to 2 are accepted.
    if (m_open && row >= 0 && row < m_supported.size())
        answer(WrongDeviceAction{WrongDeviceAction::Kind::changeEvent, m_supported.at(row)});
}

void WrongTargetDialog::answer(std::optional<WrongDeviceAction> action)
{
    // Cleared before the signals, so a slot that answers again finds the dialog closed.
    m_open = false;
    emit isOpenChanged();
    emit answered();
    if (OneShowing *showing = std::exchange(m_showing, nullptr))
        showing->end(std::move(action));
}
