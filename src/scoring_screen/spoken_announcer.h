#pragma once

#include "announce/announcement_service.h"
#include "match/announcer.h"

#include <utility>

// The match flow's announcer over the application's announcement service: every call goes to
// the service unchanged. The scoring screen makes one over the service it was given and hands it
// to the match flow and the finals controllers, which know only the Announcer interface.
class SpokenAnnouncer final : public Announcer
{
public:
    explicit SpokenAnnouncer(AnnouncementService &service) : m_service(service) {}

    bool isEnabled() const override { return m_service.isEnabled(); }
    void setEnabled(bool enabled) override { m_service.setEnabled(enabled); }
    bool announceStages() const override { return m_service.announceStages(); }

    QCoro::Task<> announce(QString text) override { return m_service.announce(std::move(text)); }
    QCoro::Task<> announceStage(QString text) override { return m_service.announceStage(std::move(text)); }
    QCoro::Task<> announceShot(Shot shot, LegacyTargetType targetType) override
    {
        return m_service.announceShot(std::move(shot), targetType);
    }
    QCoro::Task<> announceMatchWelcome(std::chrono::milliseconds matchDuration, QString modeLabel, QString shooterName,
                                       std::optional<std::chrono::milliseconds> sightingDuration,
                                       int totalShots) override
    {
        return m_service.announceMatchWelcome(matchDuration, std::move(modeLabel), std::move(shooterName),
                                              sightingDuration, totalShots);
    }

private:
    AnnouncementService &m_service;
};
