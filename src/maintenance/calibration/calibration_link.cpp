/*
 * Wraps the connection handler for the calibration wizard, turning each setting into a small JSON
 * object and passing it on. The handler is held by a guarded pointer that turns null when it is
 * destroyed, so it is tested before each use. Exceptions from building or sending a command end
 * here in a debug line.
 */
#include "maintenance/calibration/calibration_link.h"

#include "core/text_format.h"
#include "link/connection_handler.h"

#include <nlohmann/json.hpp>

#include <QDebug>

CalibrationLink::CalibrationLink(ConnectionHandler *link, bool isConnected) : m_link(link), m_isConnected(isConnected) {}

bool CalibrationLink::isUp() const
{
    return m_isConnected && m_link && m_link->isConnected();
}

std::optional<double> CalibrationLink::targetDoppler() const
{
    const std::optional<DeviceInfo> info = m_link ? m_link->deviceInfo() : std::nullopt;
    // Empty both when there is no device information and when the information carries no doppler.
    return info ? info->doppler : std::nullopt;
}

void CalibrationLink::send(const char *key, int value)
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

void CalibrationLink::sendReset()
{
    send("INIT", 1);
    send("CAL_X", 0);
    send("CAL_Y", 0);
}

void CalibrationLink::sendDoppler(double value)
{
    if (!m_link)
        return;
    try {
        nlohmann::ordered_json command;
        // Rounds through text but sends a number: 57.26 becomes 57.3, and a double of 70 is
        // written as 70.0.
        command["DOPPLER"] = fixedText(value, 1).toDouble();
        m_link->sendSettings(command);
    } catch (const std::exception &error) {
        qDebug().noquote() << "CalibrationWizard: Failed to send command:" << error.what();
    }
}
