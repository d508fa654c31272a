#include "maintenance/calibration/calibration_wizard_state.h"

#include "core/text_format.h"
#include "data/shot.h"
#include "link/connection_handler.h"

#include <nlohmann/json.hpp>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

QString signedInteger(int value)
{
    return value >= 0 ? QStringLiteral("+") + QString::number(value) : QString::number(value);
}

QString coordinateText(double x, double y)
{
    return QStringLiteral("X=") + fixedText(x, 1) + QStringLiteral("  Y=") + fixedText(y, 1);
}

} // namespace

CalibrationWizardState::CalibrationWizardState(EventType eventType, ConnectionHandler *link, bool isConnected,
                                               QObject *parent)
    : QObject(parent)
    , m_eventType(eventType)
    , m_link(link)
    , m_isConnected(isConnected)
{
    if (m_link) {
        m_linkConnections.append(connect(m_link, &ConnectionHandler::calibrationShot, this,
                                         &CalibrationWizardState::handleCalibrationShot));
        m_linkConnections.append(connect(m_link, &ConnectionHandler::statusChanged, this,
                                         &CalibrationWizardState::onConnectionChanged));
    }
    readCurrentDoppler();
}

CalibrationWizardState::~CalibrationWizardState()
{
    dispose();
}

void CalibrationWizardState::dispose()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_linkConnections))
        disconnect(connection);
    m_linkConnections.clear();
}

QString CalibrationWizardState::stepText() const
{
    return QStringLiteral("Step %1 of 4").arg(m_step + 1);
}

void CalibrationWizardState::setIncludeDoppler(bool include)
{
    if (include == m_includeDoppler)
        return;
    m_includeDoppler = include;
    emit includeDopplerChanged();
    emit shotsChanged();
    emit markingChanged();
}

QString CalibrationWizardState::modeSubtitle() const
{
    return m_includeDoppler ? QStringLiteral("9 shots (5 sensor + 4 white ring)") : QStringLiteral("5 shots (sensor offset only)");
}

QStringList CalibrationWizardState::howItWorks() const
{
    QStringList lines{QStringLiteral("1. Fire 5 shots inside the black ring (sensor calibration)")};
    if (m_includeDoppler)
        lines << QStringLiteral("2. Fire 4 shots in the white ring area (Doppler calibration)");
    int number = lines.size() + 1;
    for (const char *text : {". Walk to the target and inspect the actual hole positions",
                             ". Return to the app and mark where each hole actually is",
                             ". The app calculates and applies corrections automatically"})
        lines << QString::number(number++) + QLatin1String(text);
    return lines;
}

QString CalibrationWizardState::currentDopplerText() const
{
    return QStringLiteral("Current DOPPLER: ") + fixedText(m_currentDoppler, 1);
}

void CalibrationWizardState::readCurrentDoppler()
{
    const std::optional<DeviceInfo> info = m_link ? m_link->deviceInfo() : std::nullopt;
    double doppler = 70.0;
    if (info && info->doppler)
        doppler = *info->doppler;
    else if (m_eventType == EventType::airPistol10m || m_eventType == EventType::airRifle10m)
        doppler = 55.0;
    if (doppler != m_currentDoppler) {
        m_currentDoppler = doppler;
        emit currentDopplerChanged();
    }
}

void CalibrationWizardState::sendCommand(const char *key, int value)
{
    if (!m_isConnected || !m_link)
        return;
    try {
        nlohmann::ordered_json command;
        command[key] = value;
        m_link->sendSettings(command);
    } catch (const std::exception &error) {
        qDebug().noquote() << "CalibrationWizard: Failed to send command:" << error.what();
    }
}

void CalibrationWizardState::sendResetCommands()
{
    sendCommand("INIT", 1);
    sendCommand("CAL_X", 0);
    sendCommand("CAL_Y", 0);
}

void CalibrationWizardState::setStep(int step)
{
    if (step == m_step)
        return;
    m_step = step;
    emit stepChanged();
}

void CalibrationWizardState::setResult(std::optional<CalibrationResult> result)
{
    m_result = std::move(result);
    setApplyError(QString());
    emit resultChanged();
}

void CalibrationWizardState::setApplyError(const QString &error)
{
    if (error == m_applyError)
        return;
    m_applyError = error;
    emit applyErrorChanged();
}

void CalibrationWizardState::startCalibration()
{
    if (!m_isConnected)
        return;
    sendResetCommands();
    readCurrentDoppler();
    m_shots.clear();
    m_nextShotIndex = 0;
    m_markingIndex = 0;
    setResult(std::nullopt);
    setStep(1);
    emit shotsChanged();
    emit markingChanged();
    emit notice(QStringLiteral("Previous calibration reset. Fire shot 1 when ready."), kStartNoticeMs, false);
}

void CalibrationWizardState::resetToFactory()
{
    if (!m_isConnected)
        return;
    sendResetCommands();
    emit notice(QStringLiteral("Calibration reset to factory defaults"), kResetNoticeMs, false);
}

void CalibrationWizardState::handleCalibrationShot(const Shot &shot)
{
    if (m_step != 1 || m_nextShotIndex >= shotCount())
        return;
    m_shots.append(CalibrationShotPair::forSequenceIndex(m_nextShotIndex, shot.x, shot.y));
    ++m_nextShotIndex;
    emit shotsChanged();
    emit markingChanged();
}

QString CalibrationWizardState::shootingHeading() const
{
    if (allShotsReceived())
        return QStringLiteral("All %1 shots received!").arg(shotCount());
    return QStringLiteral("Shot %1 of %2").arg(m_nextShotIndex + 1).arg(shotCount());
}

bool CalibrationWizardState::nextIsDoppler() const
{
    return !allShotsReceived()
           && kCalibrationSequence[size_t(m_nextShotIndex)].shotType == CalibrationShotType::doppler;
}

QString CalibrationWizardState::phaseTag() const
{
    if (allShotsReceived() || !m_includeDoppler)
        return QString();
    return nextIsDoppler() ? QStringLiteral("Phase 2: Doppler Calibration") : QStringLiteral("Phase 1: Sensor Calibration");
}

QString CalibrationWizardState::aimText() const
{
    if (allShotsReceived())
        return QString();
    return QStringLiteral("Aim at ") + QString::fromLatin1(kCalibrationSequence[size_t(m_nextShotIndex)].label).toUpper()
           + QStringLiteral(" area");
}

QString CalibrationWizardState::aimHint() const
{
    if (allShotsReceived())
        return QStringLiteral("Walk to the target and inspect the actual hole positions.\n\n"
                              "When ready, tap \"Next: Mark Holes\" to continue.");
    return nextIsDoppler() ? QStringLiteral("Fire one shot in the WHITE RING area at the highlighted zone.")
                           : QStringLiteral("Fire one shot INSIDE THE BLACK RING at the highlighted zone.");
}

QVariantList CalibrationWizardState::shotRows() const
{
    QVariantList rows;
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

void CalibrationWizardState::resetAllShots()
{
    if (m_step != 1)
        return;
    m_shots.clear();
    m_nextShotIndex = 0;
    emit shotsChanged();
    emit markingChanged();
}

void CalibrationWizardState::goToMarking()
{
    if (m_step != 1 || !allShotsReceived())
        return;
    m_markingIndex = 0;
    resetCross();
    setStep(2);
    emit markingChanged();
}

CalibrationShotPair *CalibrationWizardState::currentShot()
{
    return m_markingIndex >= 0 && m_markingIndex < m_shots.size() ? &m_shots[m_markingIndex] : nullptr;
}

const CalibrationShotPair *CalibrationWizardState::currentShot() const
{
    return m_markingIndex >= 0 && m_markingIndex < m_shots.size() ? &m_shots[m_markingIndex] : nullptr;
}

QString CalibrationWizardState::markingHeading() const
{
    return QStringLiteral("Marking Shot %1 of %2").arg(m_markingIndex + 1).arg(shotCount());
}

QString CalibrationWizardState::currentLabel() const
{
    const CalibrationShotPair *shot = currentShot();
    return shot ? shot->label : QString();
}

bool CalibrationWizardState::currentIsDoppler() const
{
    const CalibrationShotPair *shot = currentShot();
    return shot && shot->shotType == CalibrationShotType::doppler;
}

bool CalibrationWizardState::currentIsMarked() const
{
    const CalibrationShotPair *shot = currentShot();
    return shot && shot->isMarked();
}

QString CalibrationWizardState::electronicText() const
{
    const CalibrationShotPair *shot = currentShot();
    return shot ? coordinateText(shot->electronicX, shot->electronicY) : QString();
}

QString CalibrationWizardState::markedText() const
{
    const CalibrationShotPair *shot = currentShot();
    if (!shot || !shot->isMarked())
        return QStringLiteral("Tap on target to mark");
    return coordinateText(*shot->markedX, *shot->markedY);
}

QString CalibrationWizardState::errorText() const
{
    const CalibrationShotPair *shot = currentShot();
    if (!shot || !shot->isMarked())
        return QString();
    return QStringLiteral("Error: ") + fixedText(shot->errorMagnitude(), 2) + QStringLiteral(" mm");
}

QString CalibrationWizardState::positionText() const
{
    return QStringLiteral("%1 / %2").arg(m_markingIndex + 1).arg(shotCount());
}

bool CalibrationWizardState::allMarked() const
{
    return m_shots.size() == shotCount()
           && std::all_of(m_shots.begin(), m_shots.end(), [](const CalibrationShotPair &shot) { return shot.isMarked(); });
}

void CalibrationWizardState::resetCross()
{
    const CalibrationShotPair *shot = currentShot();
    m_crossX = shot ? shot->markedX.value_or(shot->electronicX) : 0.0;
    m_crossY = shot ? shot->markedY.value_or(shot->electronicY) : 0.0;
}

void CalibrationWizardState::previousShot()
{
    if (m_step != 2 || !canGoPrevious())
        return;
    --m_markingIndex;
    resetCross();
    emit markingChanged();
}

void CalibrationWizardState::nextShot()
{
    if (m_step != 2 || !canGoNext())
        return;
    ++m_markingIndex;
    resetCross();
    emit markingChanged();
}

void CalibrationWizardState::markCurrentShot(double x, double y)
{
    CalibrationShotPair *shot = currentShot();
    if (m_step != 2 || !shot || !std::isfinite(x) || !std::isfinite(y))
        return;
    shot->markedX = x;
    shot->markedY = y;
    m_crossX = x;
    m_crossY = y;
    emit markingChanged();
}

void CalibrationWizardState::nudgeMark(double dx, double dy)
{
    CalibrationShotPair *shot = currentShot();
    if (m_step != 2 || !shot)
        return;
    markCurrentShot(shot->markedX.value_or(shot->electronicX) + dx, shot->markedY.value_or(shot->electronicY) + dy);
}

void CalibrationWizardState::moveCross(double dx, double dy)
{
    if (m_step != 2 || !currentShot())
        return;
    m_crossX += dx;
    m_crossY += dy;
    emit markingChanged();
}

void CalibrationWizardState::markAtCross()
{
    markCurrentShot(m_crossX, m_crossY);
}

void CalibrationWizardState::redoShots()
{
    if (m_step != 2)
        return;
    m_shots.clear();
    m_nextShotIndex = 0;
    m_markingIndex = 0;
    setStep(1);
    emit shotsChanged();
    emit markingChanged();
}

bool CalibrationWizardState::confirmMarkings()
{
    if (allMarked())
        return true;
    emit notice(QStringLiteral("Please mark all %1 shots first").arg(shotCount()), 4000, false);
    return false;
}

void CalibrationWizardState::calculateAndShowResults()
{
    if (m_step != 2 || !allMarked())
        return;
    setResult(CalibrationCalculator().calculate(m_shots, m_currentDoppler));
    qDebug().noquote() << m_result->toString();
    setStep(3);
}

void CalibrationWizardState::redoMarking()
{
    if (m_step != 3)
        return;
    setResult(std::nullopt);
    resetCross();
    setStep(2);
    emit markingChanged();
}

void CalibrationWizardState::applyCalibration()
{
    if (m_step != 3 || !m_result)
        return;
    // The scoring screen's flag is that of the opening; the link may have gone since. Nothing is
    // claimed for commands that could not be written, and the marks stay for another try.
    if (!m_isConnected || !m_link || !m_link->isConnected()) {
        setApplyError(QStringLiteral("Target not connected: the calibration was not applied. "
                                     "Reconnect the target and apply again."));
        emit notice(m_applyError, 4000, true);
        return;
    }
    const CalibrationResult &result = *m_result;
    sendCommand("CAL_X", result.calX);
    sendCommand("CAL_Y", result.calY);
    if (result.sensorSpecific) {
        sendCommand("NORTH_X", result.northX);
        sendCommand("NORTH_Y", result.northY);
        sendCommand("EAST_X", result.eastX);
        sendCommand("EAST_Y", result.eastY);
        sendCommand("SOUTH_X", result.southX);
        sendCommand("SOUTH_Y", result.southY);
        sendCommand("WEST_X", result.westX);
        sendCommand("WEST_Y", result.westY);
    }
    if (result.hasDoppler && std::fabs(result.dopplerCorrection) >= CalibrationCalculator::kDopplerSendThreshold) {
        try {
            // One decimal, always written with its point (57.3, 70.0).
            nlohmann::ordered_json command;
            command["DOPPLER"] = fixedText(result.newDoppler, 1).toDouble();
            m_link->sendSettings(command);
        } catch (const std::exception &error) {
            qDebug().noquote() << "CalibrationWizard: Failed to send command:" << error.what();
        }
    }
    close(result.hasDoppler ? QStringLiteral("Sensor and Doppler calibration applied")
                            : QStringLiteral("Sensor calibration applied"));
}

void CalibrationWizardState::cancel()
{
    close();
}

void CalibrationWizardState::onConnectionChanged(const ConnectionStatus &status)
{
    if (m_closed || status.connected || m_step < 1 || m_disconnectDialogOpen)
        return;
    m_disconnectDialogOpen = true;
    emit disconnectDialogOpenChanged();
}

void CalibrationWizardState::backToPreparation()
{
    if (!m_disconnectDialogOpen)
        return;
    m_disconnectDialogOpen = false;
    emit disconnectDialogOpenChanged();
    m_shots.clear();
    m_nextShotIndex = 0;
    m_markingIndex = 0;
    setResult(std::nullopt);
    setStep(0);
    emit shotsChanged();
    emit markingChanged();
}

void CalibrationWizardState::exitAfterDisconnect()
{
    if (m_disconnectDialogOpen) {
        m_disconnectDialogOpen = false;
        emit disconnectDialogOpenChanged();
    }
    close();
}

void CalibrationWizardState::close(const QString &notice)
{
    if (m_closed)
        return;
    m_closed = true;
    dispose();
    emit closeRequested(notice);
}

QVariantList CalibrationWizardState::errorRows(CalibrationShotType type) const
{
    QVariantList rows;
    if (!m_result)
        return rows;
    for (const CalibrationShotPair &shot : m_shots) {
        if (shot.shotType != type)
            continue;
        rows.append(QStringLiteral("Shot %1 (%2): ").arg(shot.shotNumber).arg(shot.label) + fixedText(shot.errorMagnitude(), 2)
                    + QStringLiteral(" mm"));
    }
    return rows;
}

QVariantList CalibrationWizardState::correctionRows() const
{
    QVariantList rows;
    if (!m_result)
        return rows;
    const CalibrationResult &r = *m_result;
    auto add = [&rows](const char *key, int value, bool global) {
        const QString text = signedInteger(value) + QLatin1Char(' ')
                             + (global ? QLatin1Char('(') + fixedText(value / 10.0, 1) + QStringLiteral(" mm)") : QStringLiteral("mm"));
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

QString CalibrationWizardState::correctionWarningLevel() const
{
    if (!m_result)
        return QString();
    if (m_result->hasExcessiveCorrection())
        return QStringLiteral("excessive");
    return m_result->hasLargeCorrection() ? QStringLiteral("large") : QString();
}

QString CalibrationWizardState::correctionWarningText() const
{
    const QString level = correctionWarningLevel();
    if (level == QLatin1String("excessive"))
        return QStringLiteral("Error too large for software correction. Check sensor mounting and rubber strip integrity.");
    if (level == QLatin1String("large"))
        return QStringLiteral("Large correction detected. This may indicate a hardware issue.");
    return QString();
}

bool CalibrationWizardState::dopplerAdjusted() const
{
    return m_result && std::fabs(m_result->dopplerCorrection) >= CalibrationCalculator::kDopplerSendThreshold;
}

QString CalibrationWizardState::dopplerCurrentText() const
{
    return m_result ? fixedText(m_result->currentDoppler, 1) : QString();
}

QString CalibrationWizardState::dopplerNewText() const
{
    return m_result ? fixedText(m_result->newDoppler, 1) : QString();
}

QString CalibrationWizardState::dopplerDeltaText() const
{
    if (!m_result)
        return QString();
    const double delta = m_result->dopplerCorrection;
    return (delta >= 0 ? QStringLiteral("+") : QString()) + fixedText(delta, 1);
}

QString CalibrationWizardState::dopplerWarningLevel() const
{
    if (!m_result || !m_result->hasDoppler)
        return QString();
    if (m_result->hasExcessiveDopplerCorrection())
        return QStringLiteral("excessive");
    return m_result->hasLargeDopplerCorrection() ? QStringLiteral("large") : QString();
}

QString CalibrationWizardState::dopplerWarningText() const
{
    const QString level = dopplerWarningLevel();
    if (level == QLatin1String("excessive"))
        return QStringLiteral("Doppler correction is very large. Check that white-ring shots were marked accurately.");
    if (level == QLatin1String("large"))
        return QStringLiteral("Large Doppler correction. Review white-ring markings.");
    return QString();
}

QString CalibrationWizardState::zoomText() const
{
    return QString::number(std::lround(m_zoomLevel * 100)) + QLatin1Char('%');
}

void CalibrationWizardState::setZoomLevel(double zoom)
{
    if (zoom == m_zoomLevel)
        return;
    m_zoomLevel = zoom;
    emit zoomLevelChanged();
}

void CalibrationWizardState::zoomIn()
{
    if (canZoomIn())
        setZoomLevel(m_zoomLevel + kZoomStep);
}

void CalibrationWizardState::zoomOut()
{
    if (canZoomOut())
        setZoomLevel(m_zoomLevel - kZoomStep);
}
