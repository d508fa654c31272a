/*
 * Collects the reported shot positions and derives the heading, the aim texts and the rows from
 * how many there are. The length of the list is the progress: it is both the number received and
 * the index of the next entry in kCalibrationSequence. takeShot appends until the preparation's
 * count is reached, and only then does goToMarking lead on. Changes to the list and to the doppler
 * choice are announced by the same signal, shotsChanged.
 */
#include "maintenance/calibration/calibration_shooting_state.h"

#include "maintenance/calibration/calibration_navigation.h"
#include "maintenance/calibration/calibration_preparation_state.h"

#include "core/text_format.h"

// The preparation is kept by reference and asked for the count on each read, so it must outlive
// this object.
CalibrationShootingState::CalibrationShootingState(const CalibrationPreparationState &preparation,
                                                   CalibrationNavigation &navigation, QObject *parent)
    : QObject(parent), m_preparation(preparation), m_navigation(navigation)
{
    // The count, the headings and the rows follow the choice of doppler.
    connect(&preparation, &CalibrationPreparationState::includeDopplerChanged, this, &CalibrationShootingState::shotsChanged);
}

int CalibrationShootingState::shotCount() const
{
    return m_preparation.shotCount();
}

bool CalibrationShootingState::allShotsReceived() const
{
    // At least the count, not exactly the count: if doppler is switched off while 7 shots are
    // held, 7 >= 5 still counts as complete.
    return nextShotIndex() >= shotCount();
}

void CalibrationShootingState::takeShot(double x, double y)
{
    if (m_navigation.step() != CalibrationStep::shooting || allShotsReceived())
        return;
    // Number, area and label come from the position in the sequence, not from where the shot
    // landed. The third shot is taken as "Bottom-Right" wherever it hit, so the firing order must
    // be kept.
    m_shots.append(CalibrationShotPair::forSequenceIndex(nextShotIndex(), x, y));
    emit shotsChanged();
}

// Works in whatever step the wizard is and emits even if the list was already empty; resetAllShots
// adds the check of the step.
void CalibrationShootingState::clear()
{
    m_shots.clear();
    emit shotsChanged();
}

QString CalibrationShootingState::shootingHeading() const
{
    if (allShotsReceived())
        return QStringLiteral("All %1 shots received!").arg(shotCount());
    return QStringLiteral("Shot %1 of %2").arg(nextShotIndex() + 1).arg(shotCount());
}

bool CalibrationShootingState::nextIsDoppler() const
{
    // The completeness check must come first because it keeps the index inside the sequence: after
    // 9 shots, index 9 would lie past the last entry.
    return !allShotsReceived() && kCalibrationSequence[size_t(nextShotIndex())].shotType == CalibrationShotType::doppler;
}

QString CalibrationShootingState::phaseTag() const
{
    // Without doppler there is only one phase, so no tag is shown. With it, the tag changes after
    // the fifth shot, when index 5 reaches the first doppler entry.
    if (allShotsReceived() || !m_preparation.includeDoppler())
        return QString();
    return nextIsDoppler() ? QStringLiteral("Phase 2: Doppler Calibration") : QStringLiteral("Phase 1: Sensor Calibration");
}

QString CalibrationShootingState::aimText() const
{
    if (allShotsReceived())
        return QString();
    return QStringLiteral("Aim at ") + QString::fromLatin1(kCalibrationSequence[size_t(nextShotIndex())].label).toUpper()
           + QStringLiteral(" area");
}

QString CalibrationShootingState::aimHint() const
{
    if (allShotsReceived())
        return QStringLiteral("Walk to the target and inspect the actual hole positions.\n\n"
                              "When ready, tap \"Next: Mark Holes\" to continue.");
    return nextIsDoppler() ? QStringLiteral("Fire one shot in the WHITE RING area at the highlighted zone.")
                           : QStringLiteral("Fire one shot INSIDE THE BLACK RING at the highlighted zone.");
}

QVariantList CalibrationShootingState::shotRows() const
{
    QVariantList rows;
    // Runs over the expected shots, not the received ones: with 2 of 5 received, rows 1 and 2 show
    // coordinates and rows 3 to 5 show "Waiting...".
    for (int i = 0; i < shotCount(); ++i) {
        const CalibrationSequenceEntry &entry = kCalibrationSequence[size_t(i)];
        const bool received = i < m_shots.size();
        QString text = QString::number(i + 1) + QStringLiteral(". ") + QLatin1String(entry.label) + QStringLiteral(": ");
        if (received)
            text += QLatin1Char('(') + fixedText(m_shots[i].electronicX, 1) + QStringLiteral(", ")
                    + fixedText(m_shots[i].electronicY, 1) + QLatin1Char(')');
        else
            text += QStringLiteral("Waiting...");
        rows.append(QVariantMap{{QStringLiteral("shotNumber"), i + 1},
                                {QStringLiteral("text"), text},
                                {QStringLiteral("received"), received},
                                {QStringLiteral("isDoppler"), entry.shotType == CalibrationShotType::doppler}});
    }
    return rows;
}

void CalibrationShootingState::resetAllShots()
{
    if (m_navigation.step() != CalibrationStep::shooting)
        return;
    clear();
}

void CalibrationShootingState::goToMarking()
{
    // The check of the step keeps a late or repeated call from starting the marking again.
    if (m_navigation.step() != CalibrationStep::shooting || !allShotsReceived())
        return;
    m_navigation.startMarking();
}
