/*
 * Holds the doppler choice and the doppler value shown to the operator, and derives the shot count
 * and the explanatory texts from them on each read. The choice made here also decides how many
 * shots the shooting step waits for. Both commands that reset the target do nothing while the link
 * is not connected. Starting a calibration then hands over to the navigation, while the factory
 * reset only shows a notice.
 */
#include "maintenance/calibration/calibration_preparation_state.h"

#include "maintenance/calibration/calibration_link.h"
#include "maintenance/calibration/calibration_navigation.h"
#include "maintenance/calibration/calibration_shot.h"

#include "core/text_format.h"

CalibrationPreparationState::CalibrationPreparationState(EventType eventType, CalibrationLink &link,
                                                         CalibrationNavigation &navigation, QObject *parent)
    : QObject(parent), m_eventType(eventType), m_link(link), m_navigation(navigation)
{
    // Nobody can be connected to the signals yet, so the first value reaches readers through the
    // property, not through currentDopplerChanged.
    readCurrentDoppler();
}

bool CalibrationPreparationState::isConnected() const
{
    return m_link.isConnected();
}

void CalibrationPreparationState::setIncludeDoppler(bool include)
{
    if (include == m_includeDoppler)
        return;
    m_includeDoppler = include;
    emit includeDopplerChanged();
}

int CalibrationPreparationState::shotCount() const
{
    return calibrationShotCount(m_includeDoppler);
}

QString CalibrationPreparationState::modeSubtitle() const
{
    return m_includeDoppler ? QStringLiteral("9 shots (5 sensor + 4 white ring)") : QStringLiteral("5 shots (sensor offset only)");
}

QStringList CalibrationPreparationState::howItWorks() const
{
    QStringList lines{QStringLiteral("1. Fire 5 shots inside the black ring (sensor calibration)")};
    if (m_includeDoppler)
        lines << QStringLiteral("2. Fire 4 shots in the white ring area (Doppler calibration)");
    // Numbering goes on after the lines already in the list: with doppler the remaining lines run
    // from 3 to 5, without it from 2 to 4.
    int number = lines.size() + 1;
    for (const char *text : {". Walk to the target and inspect the actual hole positions",
                             ". Return to the app and mark where each hole actually is",
                             ". The app calculates and applies corrections automatically"})
        lines << QString::number(number++) + QLatin1String(text);
    return lines;
}

QString CalibrationPreparationState::currentDopplerText() const
{
    return QStringLiteral("Current DOPPLER: ") + fixedText(m_currentDoppler, 1);
}

void CalibrationPreparationState::readCurrentDoppler()
{
    double doppler = 70.0;
    if (const std::optional<double> reported = m_link.targetDoppler())
        doppler = *reported;
    else if (m_eventType == EventType::airPistol10m || m_eventType == EventType::airRifle10m)
        doppler = 55.0;
    // An exact comparison is enough because the value is copied, not computed; reading the same
    // value again emits nothing.
    if (doppler != m_currentDoppler) {
        m_currentDoppler = doppler;
        emit currentDopplerChanged();
    }
}

void CalibrationPreparationState::startCalibration()
{
    if (!m_link.isConnected())
        return;
    m_link.sendReset();
    // Read once more after the reset has been sent, so that a value the link reports differently
    // by now is picked up before shooting starts.
    readCurrentDoppler();
    m_navigation.startShooting();
    m_navigation.notify(QStringLiteral("Previous calibration reset. Fire shot 1 when ready."), kStartNoticeMs, false);
}

void CalibrationPreparationState::resetToFactory()
{
    if (!m_link.isConnected())
        return;
    m_link.sendReset();
    m_navigation.notify(QStringLiteral("Calibration reset to factory defaults"), kResetNoticeMs, false);
}
