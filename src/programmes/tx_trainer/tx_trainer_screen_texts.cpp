/*
 * Turns stage rules, a player's progress and certificates into finished display texts and flags.
 * These functions keep no state and read no clock: the caller passes the current time. stageCard
 * does most of the work and draws on age, bestStreakMotivation and olympicProgress for the current
 * stage. certificateCard is independent of it and takes its wording from the registered
 * certificate kinds.
 */
#include "programmes/tx_trainer/tx_trainer_screen_texts.h"

#include "core/text_format.h"
#include "programmes/shared/stage_colors.h"
#include "scoring_screen/certificate_kinds.h"

#include <QLocale>

#include <algorithm>

namespace TXTrainerScreenTexts {

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
// The win dialog counts a champion's streak to the same number, written there as a literal; change
// both together.
constexpr int kOlympicStreak = 10;

QString stageDescription(TXTrainerStage stage)
{
    switch (stage) {
    case TXTrainerStage::beginner:
        return QStringLiteral("Master the fundamentals with consistent scoring");
    case TXTrainerStage::amateur:
        return QStringLiteral("Build consistency and improve accuracy");
    case TXTrainerStage::pro:
        return QStringLiteral("Achieve professional-level precision");
    case TXTrainerStage::champion:
        break;
    }
    return QStringLiteral("Perfect every shot like a champion");
}

} // namespace

QString age(const QDateTime &when, const QDateTime &now)
{
    // Counts full spans of 24 hours, not calendar days, so something from 20 hours ago is "Today"
    // even if midnight lies between. A time in the future is raised to 0 and also reads "Today".
    const qint64 days = std::max<qint64>(0, when.msecsTo(now) / kDayMs);
    if (days == 0)
        return QStringLiteral("Today");
    if (days == 1)
        return QStringLiteral("Yesterday");
    if (days < 7)
        return QStringLiteral("%1 days ago").arg(days);
    if (days < 30) {
        // Whole-number division drops the remainder: 13 days make 1 week and 29 days make 4.
        // Months below are blocks of 30 days, so 59 days are still "1 month ago".
        const qint64 weeks = days / 7;
        return weeks == 1 ? QStringLiteral("1 week ago") : QStringLiteral("%1 weeks ago").arg(weeks);
    }
    const qint64 months = days / 30;
    return months == 1 ? QStringLiteral("1 month ago") : QStringLiteral("%1 months ago").arg(months);
}

std::optional<QString> bestStreakMotivation(int best, int current)
{
    // The order decides, as a streak one short of the record would often pass the 70 percent test
    // too. With a best of 10, a streak of 9 is one win away, 8 is approaching, and 7 gets no
    // message because it must exceed 7. Two zeros would count as a personal best, but stageCard
    // asks only when the best is above 0.
    if (best == current)
        return QStringLiteral("🔥 You're at your personal best!");
    if (best == current + 1)
        return QStringLiteral("💪 One win away from tying your record!");
    if (current > 0.7 * best)
        return QStringLiteral("🎯 Approaching your personal best!");
    return std::nullopt;
}

QString certificateCount(int count)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("Certificate") : QStringLiteral("Certificates"));
}

OlympicProgress olympicProgress(int streak)
{
    OlympicProgress progress;
    progress.reached = streak >= kOlympicStreak;
    progress.title = progress.reached ? QStringLiteral("🏆 OLYMPIC LEVEL UNLOCKED!") : QStringLiteral("Olympic Level Progress");
    progress.count = QStringLiteral("%1/%2").arg(streak).arg(kOlympicStreak);
    // The clamp keeps the bar within its range while the count text shows the real streak: 7 gives
    // "7/10" and 0.7, whereas 12 gives "12/10" and 1.0. The remaining wins are worked out only
    // below the goal, so that number is at least 1.
    progress.value = std::clamp(double(streak) / kOlympicStreak, 0.0, 1.0);
    progress.line = progress.reached
                        ? QStringLiteral("You've achieved the highest level! Complete 10 more wins to earn another Olympic certificate.")
                        : QStringLiteral("%1 more consecutive wins needed for Olympic Level").arg(kOlympicStreak - streak);
    return progress;
}

StageCard stageCard(TXTrainerStage stage, const std::optional<TXTrainerProgress> &progress, EventType event,
                    const QDateTime &now)
{
    StageCard card;
    card.stage = stage;
    card.label = TXTrainerStageExtension::displayName(stage);
    // Without progress no stage is unlocked or current, so every card takes the locked colour and
    // shows only its requirements and description.
    card.unlocked = progress && progress->isStageUnlocked(stage);
    card.current = progress && progress->currentStage == stage;
    card.color = card.unlocked ? stageColor(stage) : lockedStageColor();
    card.description = stageDescription(stage);
    const int required = TXTrainerStageExtension::requiredWins(stage);
    const int streak = progress ? progress->currentStreak : 0;

    // Having criteria for this stage and event is what makes a card dual: it then carries a
    // per-shot and a total line, and otherwise a single per-shot threshold.
    if (const auto criteria = TXTrainerStageExtension::getChampionCriteria(stage, event)) {
        card.dualCriteria = true;
        card.requirement = QStringLiteral("Dual Criteria Requirements:");
        card.perShotCriterion = QStringLiteral("Every shot ≥") + criteria->formatShot(criteria->minPerShot);
        card.totalCriterion = QStringLiteral("Total score ≥") + criteria->formatShot(criteria->minTotal);
    } else {
        card.requirement = QStringLiteral("Every shot ≥") + fixedText(TXTrainerStageExtension::getScoreThreshold(stage, event), 1);
    }
    if (card.current)
        card.progressLine = QStringLiteral("Progress: %1/%2 wins").arg(streak).arg(required);
    // The current flag is set only when progress exists, which is what allows the dereferences in
    // this block.
    if (card.current && card.unlocked) {
        const int best = progress->getBestStreakForStage(stage);
        // A best of 0 means there is no record to show, so the card gets no personal best. A best
        // without a stored date still appears, with its age left empty.
        if (best > 0) {
            PersonalBest personal;
            personal.figure = QStringLiteral("Personal Best: %1/%2 wins").arg(best).arg(required);
            if (const std::optional<QDateTime> date = progress->getBestStreakDateForStage(stage))
                personal.age = age(*date, now);
            personal.motivation = bestStreakMotivation(best, streak);
            card.personalBest = personal;
        }
        // The olympic part follows the running streak, not the best one, so it falls back when the
        // streak is reset.
        if (stage == TXTrainerStage::champion)
            card.olympic = olympicProgress(streak);
    }
    return card;
}

CertificateCard certificateCard(const TXTrainerCertificate &certificate, const CertificateKinds &kinds)
{
    // The label and icon come from the certificate's registered kind, while the colour follows the
    // stage it was earned at.
    const CertificateKind &kind = kinds.of(certificate.certificateType);
    CertificateCard card;
    card.stageLabel = TXTrainerStageExtension::displayName(certificate.stage).toUpper();
    card.kindLabel = kind.label;
    card.icon = kind.icon;
    card.color = stageColor(certificate.stage);
    card.title = kinds.title(certificate);
    // The fixed English locale keeps the month name in the language of the other texts, whatever
    // the system's locale.
    card.date = QLocale(QLocale::English).toString(certificate.achievementDate, QStringLiteral("MMM d, yyyy"));
    return card;
}

} // namespace TXTrainerScreenTexts
