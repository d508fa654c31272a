#pragma once

#include "data/match_config.h"
#include "data/player.h"
#include "data/player_variant.h"
#include "data/session.h"

#include <QMetaType>
#include <QVariant>

#include <optional>

// What a scoring screen is opened with, carried through the views as an opaque value from the
// screen that asks for it (the match selector, the session list) to the factory that makes the
// screen's state: the preset and, when a stored session is resumed, that session.
struct ScoringScreenLaunch
{
    MatchConfig config;
    std::optional<Session> session;

    QVariant toVariant() const { return QVariant::fromValue(*this); }
    static std::optional<ScoringScreenLaunch> fromVariant(const QVariant &value);
};

Q_DECLARE_METATYPE(ScoringScreenLaunch)
