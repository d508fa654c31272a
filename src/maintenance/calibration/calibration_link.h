#pragma once

#include <QPointer>

#include <optional>

class ConnectionHandler;

// The calibration wizard's way to the target: the commands it writes and the doppler it reads.
// `isConnected` is the scoring screen's flag when the wizard was opened; it gates every command.
// `isUp` also asks the link itself, so that nothing is claimed for commands that could not be
// written. A failed send is reported on the debug console and never raised.
class CalibrationLink
{
public:
    CalibrationLink(ConnectionHandler *link, bool isConnected);

    bool isConnected() const { return m_isConnected; }
    bool isUp() const;
    ConnectionHandler *handler() const { return m_link; }
    // The DOPPLER value the target reported when it was identified, if any.
    std::optional<double> targetDoppler() const;

    // One setting as its own object ({"CAL_X":-15}).
    void send(const char *key, int value);
    // Back to no calibration: INIT 1, CAL_X 0, CAL_Y 0.
    void sendReset();
    // One decimal, always written with its point (57.3, 70.0).
    void sendDoppler(double value);

private:
    QPointer<ConnectionHandler> m_link;
    bool m_isConnected;
};
