/*
 * Keeps one optional calibration result and turns it into rows, texts and warning levels for
 * display, computed anew on each read. show() fills the result and clear() empties it; both go
 * through setResult, which also drops an old apply error and announces the change. Applying reads
 * the same result, checks the link, sends the corrections one command at a time and closes the
 * wizard. Without a result the rows and texts are empty, the warnings are None and applying does
 * nothing.
 */
#include "maintenance/calibration/calibration_review_state.h"

#include "maintenance/calibration/calibration_link.h"
#include "maintenance/calibration/calibration_marking_state.h"
#include "maintenance/calibration/calibration_navigation.h"

#include "core/text_format.h"

#include <cmath>

namespace {

// Zero gets a plus as well and reads "+0"; a negative number brings its own sign, so -12 stays
// "-12".
QString signedInteger(int value)
{
    return value >= 0 ? QStringLiteral("+") + QString::number(value) : QString::number(value);
}

} // namespace

CalibrationReviewState::CalibrationReviewState(const CalibrationMarkingState &marking, CalibrationLink &link,
                                               CalibrationNavigation &navigation, QObject *parent)
    : QObject(parent), m_marking(marking), m_link(link), m_navigation(navigation)
{
}

// Guards both invokable actions, so a call that arrives while the wizard is on another step has no
// effect.
bool CalibrationReviewState::isShown() const
{
    return m_navigation.step() == CalibrationStep::review;
}

void CalibrationReviewState::show(const CalibrationResult &result)
{
    setResult(result);
}

void CalibrationReviewState::clear()
{
    setResult(std::nullopt);
}

void CalibrationReviewState::setResult(std::optional<CalibrationResult> result)
{
    m_result = std::move(result);
    // Cleared before resultChanged goes out, so its listeners do not see an error that belonged to
    // the former result.
    setApplyError(QString());
    emit resultChanged();
}

void CalibrationReviewState::setApplyError(const QString &error)
{
    if (error == m_applyError)
        return;
    m_applyError = error;
    emit applyErrorChanged();
}

void CalibrationReviewState::redoMarking()
{
    if (!isShown())
        return;
    m_navigation.returnToMarking();
}

void CalibrationReviewState::applyCalibration()
{
    if (!isShown() || !m_result)
        return;
    // The scoring screen's flag is that of the opening; the link may have gone since. Nothing is
    // claimed for commands that could not be written, and the marks stay for another try.
    if (!m_link.isUp()) {
        setApplyError(QStringLiteral("Target not connected: the calibration was not applied. "
                                     "Reconnect the target and apply again."));
        // Sent on each failed try, also when the error text is the same as before and
        // setApplyError therefore emitted nothing.
        m_navigation.notify(m_applyError, kNoticeMs, true);
        return;
    }
    // This refers into m_result, so nothing may clear or replace the result while the commands
    // below are being sent.
    const CalibrationResult &result = *m_result;
    m_link.send("CAL_X", result.calX);
    m_link.send("CAL_Y", result.calY);
    // The keys match the rows of correctionRows. A key added here needs its row there, or the
    // operator would apply a value that was not displayed.
    if (result.sensorSpecific) {
        m_link.send("NORTH_X", result.northX);
        m_link.send("NORTH_Y", result.northY);
        m_link.send("EAST_X", result.eastX);
        m_link.send("EAST_Y", result.eastY);
        m_link.send("SOUTH_X", result.southX);
        m_link.send("SOUTH_Y", result.southY);
        m_link.send("WEST_X", result.westX);
        m_link.send("WEST_Y", result.westY);
    }
    // The new doppler is sent only when the correction reaches the send threshold; below it no
    // doppler command goes out.
    if (result.hasDoppler && dopplerAdjusted())
        m_link.sendDoppler(result.newDoppler);
    // The text is chosen before close() runs, so the result is no longer read once the wizard
    // starts closing.
    m_navigation.close(result.hasDoppler ? QStringLiteral("Sensor and Doppler calibration applied")
                                         : QStringLiteral("Sensor calibration applied"));
}

// The rows come from the marking step's shots, in the order of that list; the result only decides
// whether there are rows at all. They are announced by resultChanged alone, so a changed mark
// shows up with the next result.
QVariantList CalibrationReviewState::errorRows(CalibrationShotType type) const
{
    QVariantList rows;
    if (!m_result)
        return rows;
    for (const CalibrationShotPair &shot : m_marking.shots()) {
        if (shot.shotType != type)
            continue;
        rows.append(QStringLiteral("Shot %1 (%2): ").arg(shot.shotNumber).arg(shot.label) + fixedText(shot.errorMagnitude(), 2)
                    + QStringLiteral(" mm"));
    }
    return rows;
}

QVariantList CalibrationReviewState::correctionRows() const
{
    QVariantList rows;
    if (!m_result)
        return rows;
    const CalibrationResult &r = *m_result;
    // Global offsets count tenths of a millimetre, so 25 becomes "+25 (2.5 mm)". Per-sensor values
    // are whole millimetres, so -3 becomes "-3 mm".
    auto add = [&rows](const char *key, int value, bool global) {
        const QString text = signedInteger(value) + QLatin1Char(' ')
                             + (global ? QLatin1Char('(') + fixedText(value / 10.0, 1) + QStringLiteral(" mm)") : QStringLiteral("mm"));
        // The separator is tied to NORTH_X as the first per-sensor row and has to move if another
        // row is put ahead of it.
        rows.append(QVariantMap{{QStringLiteral("key"), QLatin1String(key)},
                                {QStringLiteral("value"), text},
                                {QStringLiteral("isZero"), value == 0},
                                {QStringLiteral("separatorBefore"), qstrcmp(key, "NORTH_X") == 0}});
    };
    add("CAL_X", r.calX, true);
    add("CAL_Y", r.calY, true);
    if (r.sensorSpecific) {
        add("NORTH_X", r.northX, false);
        add("NORTH_Y", r.northY, false);
        add("EAST_X", r.eastX, false);
        add("EAST_Y", r.eastY, false);
        add("SOUTH_X", r.southX, false);
        add("SOUTH_Y", r.southY, false);
        add("WEST_X", r.westX, false);
        add("WEST_Y", r.westY, false);
    }
    return rows;
}

CalibrationReviewState::Warning CalibrationReviewState::correctionWarning() const
{
    if (!m_result)
        return Warning::None;
    // The graver level is tested first, so it wins when both tests hold.
    if (m_result->hasExcessiveCorrection())
        return Warning::Excessive;
    return m_result->hasLargeCorrection() ? Warning::Large : Warning::None;
}

QString CalibrationReviewState::correctionWarningText() const
{
    switch (correctionWarning()) {
    case Warning::Excessive:
        return QStringLiteral("Error too large for software correction. Check sensor mounting and rubber strip integrity.");
    case Warning::Large:
        return QStringLiteral("Large correction detected. This may indicate a hardware issue.");
    case Warning::None:
        break;
    }
    return QString();
}

bool CalibrationReviewState::dopplerAdjusted() const
{
    // The sign is ignored, so corrections of equal size up and down are treated alike, and one
    // exactly at the threshold counts as adjusted.
    return m_result && std::fabs(m_result->dopplerCorrection) >= CalibrationCalculator::kDopplerSendThreshold;
}

QString CalibrationReviewState::dopplerCurrentText() const
{
    return m_result ? fixedText(m_result->currentDoppler, 1) : QString();
}

QString CalibrationReviewState::dopplerNewText() const
{
    return m_result ? fixedText(m_result->newDoppler, 1) : QString();
}

QString CalibrationReviewState::dopplerDeltaText() const
{
    if (!m_result)
        return QString();
    const double delta = m_result->dopplerCorrection;
    return (delta >= 0 ? QStringLiteral("+") : QString()) + fixedText(delta, 1);
}

CalibrationReviewState::Warning CalibrationReviewState::dopplerWarning() const
{
    // A result without doppler gives no warning, whatever its doppler numbers hold.
    if (!m_result || !m_result->hasDoppler)
        return Warning::None;
    if (m_result->hasExcessiveDopplerCorrection())
        return Warning::Excessive;
    return m_result->hasLargeDopplerCorrection() ? Warning::Large : Warning::None;
}

QString CalibrationReviewState::dopplerWarningText() const
{
    // There is no default label, so a compiler that checks enum switches can point out a level
    // added without a text.
    switch (dopplerWarning()) {
    case Warning::Excessive:
        return QStringLiteral("Doppler correction is very large. Check that white-ring shots were marked accurately.");
    case Warning::Large:
        return QStringLiteral("Large Doppler correction. Review white-ring markings.");
    case Warning::None:
        break;
    }
    return QString();
}
