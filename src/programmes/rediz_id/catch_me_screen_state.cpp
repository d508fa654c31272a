/*
 * Prepares what the catch-me stage screen shows: the player's stage, streak and win rate, and one
 * card for each stage. loadProgress goes through the service, and build then reads the progress
 * held there, so the progress must be present before build runs. stageLines derives the target,
 * deficit and catch-up texts from the same stage functions that set an attempt's target.
 */
#include "programmes/rediz_id/catch_me_screen_state.h"

#include "core/text_format.h"
#include "programmes/rediz_id/catch_me_service.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

QString description(CatchMeStage stage)
{
    // There is no default label, so a compiler can warn when a new enumerator is not handled.
    // champion leaves the switch and takes the return at the end.
    switch (stage) {
    case CatchMeStage::beginner:
        return QStringLiteral("Overcome a small deficit and build score management skills");
    case CatchMeStage::amateur:
        return QStringLiteral("Chase a tighter target with growing pressure");
    case CatchMeStage::pro:
        return QStringLiteral("Recover from a significant deficit under competition pressure");
    case CatchMeStage::champion:
        break;
    }
    return QStringLiteral("Achieve Olympic-level recovery from maximum deficit");
}

// One decimal for air rifle; the whole part otherwise (6.83 -> "6").
QString figure(double value, EventType event)
{
    if (event == EventType::airRifle10m)
        return fixedText(value, 1);
    return QString::number(qint64(std::trunc(value)));
}

} // namespace

CatchMeScreenState::CatchMeScreenState(CatchMeService &service, Player player, QObject *parent)
    : ProgrammeStageScreenState(std::move(player), MatchMode::catchMe, std::nullopt, parent), m_service(service)
{
}

QString CatchMeScreenState::scoringLine() const
{
    return event() == EventType::airRifle10m ? QStringLiteral("Decimal Scoring (Air Rifle)")
                                             : QStringLiteral("Integer Scoring (Air Pistol)");
}

CatchMeScreenState::StageLines CatchMeScreenState::stageLines(CatchMeStage stage, EventType event)
{
    using namespace CatchMeStageExtension;
    const double base = getBaseTargetScore(stage, event);
    const int lo = minVirtualShots(stage);
    const int hi = maxVirtualShots(stage);
    const double average = getVirtualShotAvg(stage, event);
    // Integer division: 7 and 12 give 9, 3 and 7 give 5.
    const int mid = (lo + hi) / 2;
    // The average the shooter's own shots need after a middling number of virtual ones. For
    // airPistol10m at beginner, 9 shots at 6.83 make 61.5, and (470 - 61.5) / 51 is about 8.0.
    const double need = (base - mid * average) / (60 - mid);
    // The 5 points either way match the ends of getProRataTargetScore, so a changed spread there
    // has to be changed here too.
    return {QStringLiteral("Target: %1–%2 / 60 shots").arg(figure(base - 5, event), figure(base + 5, event)),
            QStringLiteral("%1-%2 virtual deficit shots at ~%3 avg").arg(lo).arg(hi).arg(figure(average, event)),
            QStringLiteral("Need ~%1 avg to catch up").arg(fixedText(need, 1))};
}

QCoro::Task<bool> CatchMeScreenState::loadProgress()
{
    return loadThrough(m_service);
}

void CatchMeScreenState::build()
{
    using namespace CatchMeStageExtension;
    // Dereferenced without a test, so progress must have been loaded.
    const CatchMeProgress progress = *m_service.progress();
    m_stageLabel = displayName(progress.currentStage);
    m_stageIndex = int(progress.currentStage);
    m_streakText = QStringLiteral("%1/%2").arg(progress.currentStreak).arg(requiredWins(progress.currentStage));
    m_winRate = winRateText(progress.totalWins, progress.totalSessions);
    QList<bool> unlockedStages;
    QVariantList cards;
    for (CatchMeStage stage : allStages<CatchMeStage>()) {
        const bool unlocked = progress.isStageUnlocked(stage);
        unlockedStages << unlocked;
        const bool current = stage == progress.currentStage;
        const int required = requiredWins(stage);
        const StageLines lines = stageLines(stage, event());
        QVariantMap card;
        card.insert(QStringLiteral("label"), displayName(stage));
        card.insert(QStringLiteral("stage"), int(stage));
        card.insert(QStringLiteral("unlocked"), unlocked);
        card.insert(QStringLiteral("current"), current);
        card.insert(QStringLiteral("targetLine"), lines.target);
        card.insert(QStringLiteral("deficitLine"), lines.deficit);
        card.insert(QStringLiteral("needLine"), lines.need);
        // A locked stage shows nothing, the current one its streak against the wins required, and
        // any other unlocked stage its wins.
        card.insert(QStringLiteral("streakLine"),
                    !unlocked  ? QString()
                    : current ? QStringLiteral("Streak: %1 / %2").arg(progress.currentStreak).arg(required)
                              : QStringLiteral("Wins: %1").arg(progress.getWinsForStage(stage)));
        const int best = progress.getBestStreakForStage(stage);
        card.insert(QStringLiteral("bestLine"), unlocked && best > 0 ? QStringLiteral("Best: %1").arg(best) : QString());
        card.insert(QStringLiteral("bar"), unlocked && current);
        // Filled in for every card from the current streak, so it has meaning only where "bar" is
        // true. The cast avoids integer division, and the clamp holds a streak above the
        // requirement at a full bar.
        card.insert(QStringLiteral("barFraction"), std::clamp(double(progress.currentStreak) / required, 0.0, 1.0));
        card.insert(QStringLiteral("description"), description(stage));
        cards << card;
    }
    // Both lists were filled in the same loop, so entry n of each belongs to the same stage.
    setCards(cards, unlockedStages);
}
