/*
 * Holds the one saved target whose option sheet or delete question is open, and hands the choice
 * made there to the dropdown. The target and the step together decide what is visible: no target
 * means neither, otherwise the step picks the sheet or the question. Changes to either are
 * announced by one shared signal.
 */
#include "connection/saved_target_options.h"

#include "connection/connection_dropdown_state.h"
#include "connection/connection_presentation.h"
#include "connection/saved_device_card_model.h"
#include "core/guarded_zone.h"
#include "core/ip_mask.h"

SavedTargetOptions::SavedTargetOptions(ConnectionDropdownState &dropdown)
    : QObject(&dropdown),
      m_dropdown(dropdown)
{
}

SavedTargetOptions::~SavedTargetOptions() = default;

QString SavedTargetOptions::defaultActionTitle(bool isDefault)
{
    return isDefault ? QStringLiteral("Remove as Default") : QStringLiteral("Set as Default");
}

QString SavedTargetOptions::defaultActionSubtitle(bool isDefault)
{
    return isDefault ? QStringLiteral("Remove from auto-connect list")
                     : QStringLiteral("Add to auto-connect list (multiple allowed)");
}

// The flag is the state before the change, so true picks the text about removal.
QString SavedTargetOptions::defaultNotice(const QString &name, bool wasDefault)
{
    return name + (wasDefault ? QStringLiteral(" removed from defaults") : QStringLiteral(" added to defaults"));
}

QString SavedTargetOptions::deleteQuestion(const QString &name)
{
    return QStringLiteral("Remove ") + name + QStringLiteral(" from saved devices?");
}

QString SavedTargetOptions::optionsTitle() const
{
    return m_device ? SavedDeviceCard::title(*m_device) : QString();
}

QString SavedTargetOptions::optionsAddress() const
{
    return m_device ? IpMask::mask(m_device->ipAddress) : QString();
}

QString SavedTargetOptions::optionsModeKey() const
{
    return m_device ? ConnectionPresentation::modeKey(m_device->lastNetworkMode) : QString();
}

void SavedTargetOptions::show(const SavedDevice &device)
{
    m_device = device;
    // A question still open for an earlier target must not carry over to this one.
    m_step = Step::sheet;
    emit optionsChanged();
}

void SavedTargetOptions::hide()
{
    m_device.reset();
    m_step = Step::sheet;
    emit optionsChanged();
}

void SavedTargetOptions::closeOptions()
{
    // Only the sheet itself: it also closes when it hands over to the question.
    if (optionsOpen())
        hide();
}

void SavedTargetOptions::toggleDefault()
{
    if (!optionsOpen() || !m_dropdown.m_repository)
        return;
    // Copied first, because hide() empties m_device; the spawned task then works on its own
    // target.
    const SavedDevice device = *m_device;
    hide();
    GuardedZone::spawn(m_dropdown.toggleDefaultOf(device));
}

void SavedTargetOptions::askDelete()
{
    if (!optionsOpen())
        return;
    // The target is kept while the step changes, so the sheet closes and the question opens with
    // the same signal. A closeOptions() call from the closing sheet then finds optionsOpen() false
    // and leaves the question alone.
    m_step = Step::confirmDelete;
    emit optionsChanged();
}

void SavedTargetOptions::answerDelete(bool yes)
{
    if (!deleteConfirmOpen())
        return;
    const SavedDevice device = *m_device;
    // Either answer closes the question; without a repository a yes deletes nothing.
    hide();
    if (yes && m_dropdown.m_repository)
        GuardedZone::spawn(m_dropdown.deleteDevice(device));
}
