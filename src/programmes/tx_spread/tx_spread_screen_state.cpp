/*
 * Turns a player's stored TX Spread progress into ready-made texts and flags for the
 * stage-selection screen. Loading goes through the service, and build() then reads the progress
 * the service holds, fills the statistics and makes one card per stage. The cards and the unlocked
 * flags are handed to the base class together. The age and remark texts are pure functions of
 * their arguments, so they can be checked without a service or a clock.
 */
#include "programmes/tx_spread/tx_spread_screen_state.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "programmes/tx_spread/tx_spread_service.h"

#include <QVariantMap>

#include <algorithm>

namespace {

QString description(TXSpreadStage stage)
{
    switch (stage) {
    case TXSpreadStage::beginner:
        return QStringLiteral("Build grouping fundamentals with a forgiving threshold");
    case TXSpreadStage::amateur:
        return QStringLiteral("Develop consistent shot placement under control");
    case TXSpreadStage::pro:
        return QStringLiteral("Achieve tight grouping with competitive precision");
    case TXSpreadStage::champion:
        break;
    }
    return QStringLiteral("Master elite-level consistency — shots nearly stacking");
}

// Both words are read as Latin-1, so they must stay plain ASCII or Latin-1 literals.
QString counted(int n, const char *one, const char *many)
{
    return n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one)) : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
}

} // namespace

TXSpreadScreenState::TXSpreadScreenState(TXSpreadService &service, Player player, QObject *parent)
    : ProgrammeStageScreenState(std::move(player), MatchMode::txSpread, 60, parent), m_service(service)
{
}

QString TXSpreadScreenState::ageText(const QDateTime &date, const QDateTime &now)
{
    // Counts full 24-hour spans, not calendar dates: 47 hours give 1. The division truncates, so a
    // date less than a day ahead gives 0, and one further ahead a negative number; both read
    // "Today". 24LL keeps the arithmetic in 64 bits.
    const qint64 days = date.msecsTo(now) / (24LL * 3600 * 1000);
    if (days <= 0)
        return QStringLiteral("Today");
    if (days == 1)
        return QStringLiteral("Yesterday");
    if (days < 7)
        return QStringLiteral("%1 days ago").arg(days);
    // Whole weeks, rounded down: 7 to 13 days give 1 week and 29 days give 4. From 30 days on,
    // months are blocks of 30 days, so 59 days are still 1 month.
    if (days < 30)
        return counted(int(days / 7), "week", "weeks") + QStringLiteral(" ago");
    return counted(int(days / 30), "month", "months") + QStringLiteral(" ago");
}

QString TXSpreadScreenState::remark(int currentStreak, int bestStreak)
{
    // The order matters, because a streak at the record or one below it can also pass the 0.7
    // test. With a best of 10, a streak of 10 is at it, 9 is one win away, 8 is approaching, and 7
    // gets no remark as 7 is not above 7.
    if (currentStreak == bestStreak)
        return QStringLiteral("You're at your personal best!");
    if (currentStreak == bestStreak - 1)
        return QStringLiteral("One win away from tying your record!");
    if (currentStreak > 0.7 * bestStreak)
        return QStringLiteral("Approaching your personal best!");
    return QString();
}

QCoro::Task<bool> TXSpreadScreenState::loadProgress()
{
    return loadThrough(m_service);
}

void TXSpreadScreenState::build()
{
    using namespace TXSpreadStageExtension;
    // The service must hold a progress by now, as the optional is dereferenced without a test; a
    // successful load fills it.
    const TXSpreadProgress progress = *m_service.progress();
    // Read once, so that all ages on the screen are measured from the same moment.
    const QDateTime now = Clock::instance().now();
    m_totalMatches = progress.totalSessions;
    m_wins = progress.totalWins;
    m_winRate = winRateText(progress.totalWins, progress.totalSessions);
    QList<bool> unlockedStages;
    QVariantList cards;
    for (TXSpreadStage stage : allStages<TXSpreadStage>()) {
        const bool unlocked = progress.isStageUnlocked(stage);
        unlockedStages << unlocked;
        const bool current = stage == progress.currentStage;
        const int required = requiredWins(stage);
        QVariantMap card;
        card.insert(QStringLiteral("label"), displayName(stage));
        card.insert(QStringLiteral("stage"), int(stage));
        card.insert(QStringLiteral("unlocked"), unlocked);
        card.insert(QStringLiteral("current"), current);
        card.insert(QStringLiteral("maxSpread"), QStringLiteral("Max spread: %1mm | 6/6 series to pass")
                                                    .arg(fixedText(getSpreadThreshold(stage, event()), 0)));
        card.insert(QStringLiteral("progress"),
                    current ? QStringLiteral("Progress: %1/%2 wins").arg(progress.currentStreak).arg(required) : QString());
        card.insert(QStringLiteral("description"), description(stage));
        const int best = progress.getBestStreakForStage(stage);
        // One condition gates the best, its age and the remark. Each key is still inserted, with
        // an empty text when there is nothing to show, so every card has the same set of keys.
        const bool showBest = current && unlocked && best > 0;
        const std::optional<QDateTime> bestDate = progress.getBestStreakDateForStage(stage);
        card.insert(QStringLiteral("personalBest"),
                    showBest ? QStringLiteral("Personal Best: %1/%2 wins").arg(best).arg(required) : QString());
        card.insert(QStringLiteral("bestAge"), showBest && bestDate ? ageText(*bestDate, now) : QString());
        card.insert(QStringLiteral("remark"), showBest ? remark(progress.currentStreak, best) : QString());
        const bool olympic = stage == TXSpreadStage::champion && current && unlocked;
        card.insert(QStringLiteral("olympic"), olympic);
        // Filled on every card from the current streak; the olympic flag tells which card it
        // applies to. A streak of 4 gives 0.4, and 12 is capped at 1.0.
        card.insert(QStringLiteral("olympicFraction"), std::min(1.0, progress.currentStreak / 10.0));
        card.insert(QStringLiteral("olympicText"), QStringLiteral("%1 / 10 consecutive wins").arg(progress.currentStreak));
        cards << card;
    }
    // Both lists were filled in the same loop, so an index means the same stage in each.
    setCards(cards, unlockedStages);
}
