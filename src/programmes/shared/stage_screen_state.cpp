/*
 * Loads a player's progress and turns it into stage cards or an error text. run() drives the
 * subclass: loadProgress() fetches, build() makes the cards, and the loading flag falls last, so
 * the view learns of the finished state from one signal. These hooks are pure virtual here, so
 * load() must be called after the subclass is constructed, as stageScreenFor() does.
 */
#include "programmes/shared/stage_screen_state.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"
#include "core/text_format.h"
#include "data/write_fault.h"
#include "scoring_screen/scoring_screen_launch.h"

ProgrammeStageScreenState::ProgrammeStageScreenState(Player player, MatchMode mode, std::optional<int> totalShots,
                                                     QObject *parent)
    : QObject(parent), m_player(std::move(player)), m_mode(mode), m_totalShots(totalShots)
{
}

ProgrammeStageScreenState::~ProgrammeStageScreenState()
{
    *m_alive = false;
}

void ProgrammeStageScreenState::load()
{
    GuardedZone::spawn(run());
}

QCoro::Task<> ProgrammeStageScreenState::run()
{
    const std::shared_ptr<bool> alive = m_alive;
    m_loading = true;
    m_errorMessage.clear();
    emit loadedChanged();
    try {
        auto loading = loadProgress();
        const bool loaded = co_await std::move(loading);
        // A result that comes after the screen has gone is dropped.
        if (!*alive)
            co_return;
        if (loaded)
            build();
        else
            m_errorMessage = failedText();
    } catch (const std::exception &e) {
        if (!*alive)
            co_return;
        // Logged only after the alive check, because errorPrefix() is a virtual call on this
        // object.
        AppLogger::logError(errorPrefix() + QString::fromUtf8(e.what()), QStringLiteral("Programme"));
        m_errorMessage = errorPrefix() + plainErrorText(std::current_exception());
    }
    m_loading = false;
    emit loadedChanged();
}

MatchConfig ProgrammeStageScreenState::matchConfig() const
{
    MatchConfigChanges changes;
    changes.totalShots = m_totalShots;
    return MatchConfig::fromMode(m_mode, m_player).copyWith(event(), changes);
}

void ProgrammeStageScreenState::startStage(int index)
{
    // `m_unlocked` is empty until setCards() fills it, so an early tap also fails the range check.
    // The index only decides whether to launch; it is not passed on.
    if (m_loading || !m_errorMessage.isEmpty() || index < 0 || index >= m_unlocked.size() || !m_unlocked[index])
        return;
    emit launchRequested(ScoringScreenLaunch{matchConfig(), std::nullopt}.toVariant());
}

QString ProgrammeStageScreenState::winRateText(int wins, int sessions)
{
    if (sessions <= 0)
        return QStringLiteral("0%");
    // The factor 100.0 keeps the division in floating point: 1 win in 8 sessions is 12.5, shown as
    // "13%".
    return fixedText(100.0 * wins / sessions, 0) + QLatin1Char('%');
}
