#pragma once

#include "scoring_screen/competition_state.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

class LinkSupervision;
class MatchFlow;
class TimerHandle;
struct DeviceInfo;

// The display side of a competition: when the range's controller locks the target, the screen
// takes its lane from the target's name, pings the controller and, once it answers, asks for the
// session state every 30 seconds; the controller's relay messages for this lane (or for every
// lane) keep `state` up to date and pause and resume the match clock.
//
// Relay messages come from whatever is at the other end of the link, so each is checked before it
// is acted on: a "type" that is not text, a "lane" that is not an integer, a "data" that is not an
// object, or a field of another JSON type than its own is skipped with a diagnostic line, and
// names and clubs are cut to kMaxTextLength characters. Nothing here ever ends the link.
class CompetitionRelay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The competition relay belongs to the scoring screen's state")
    Q_PROPERTY(CompetitionState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool stateRequestsRunning READ stateRequestsRunning NOTIFY stateRequestsRunningChanged)

public:
    using Message = nlohmann::ordered_json;
    static constexpr int kStateRequestMs = 30000;
    static constexpr int kMaxTextLength = 64;

    CompetitionRelay(LinkSupervision &link, MatchFlow &match, QObject *parent = nullptr);
    ~CompetitionRelay() override;

    const CompetitionState &state() const { return m_state; }
    bool stateRequestsRunning() const { return m_stateRequestTimer != nullptr; }

    // On every new device information while connected.
    void checkCompetitionMode(const DeviceInfo &info);
    // Each relay object the link hands on.
    void handleRelayMessage(const Message &message);
    // The link is gone: back to inactive, no more state requests.
    void linkLost();
    // Stops the state requests (the screen's disposal).
    void dispose();

    // The lane in a target's name: the digits right after the first "lane" (any case) that has
    // digits right after it; 0 without one, or when they do not fit an integer.
    static int extractLaneNumber(const std::optional<QString> &name);

signals:
    void stateChanged();
    void stateRequestsRunningChanged();

private:
    void setState(const CompetitionState &state);
    void send(const char *type, int lane);
    void sendStateRequest();
    void handleControllerVerified();
    void setStateRequestTimer(std::unique_ptr<TimerHandle> timer);

    LinkSupervision &m_link;
    MatchFlow &m_match;
    CompetitionState m_state;
    std::unique_ptr<TimerHandle> m_stateRequestTimer;
};
