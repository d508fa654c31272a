#pragma once

#include "data/programme_progress.h"
#include "data/programme_stages.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// The one stage ladder the staged programmes climb: what an ended attempt does to a player's
// progress, and how a stored progress is checked against what was written.

// What the end of an attempt changes on the ladder, and whether it moved the player up.
template<ProgrammeStage Stage>
struct LadderStep
{
    StageProgressChanges<Stage> changes; // streak, sessions, updatedAt always given
    bool advanced = false;
    // The win raised the stage's best streak.
    bool newBest = false;
};

// A win at `stage` adds to the stage's wins and to the streak (one streak for the whole ladder,
// whatever stage each win was shot at), raises the stage's best streak when it passes it, and,
// when the streak reaches the stage's required wins at the player's current stage and a stage
// follows, unlocks that stage and starts the streak again. A loss sets the streak to 0. Both count
// the session.
template<ProgrammeStage Stage>
LadderStep<Stage> ladderStep(const StageProgress<Stage> &progress, Stage stage, bool success, const QDateTime &now)
{
    LadderStep<Stage> step;
    StageProgressChanges<Stage> &c = step.changes;
    c.totalSessions = progress.totalSessions + 1;
    c.updatedAt = now;
    if (!success) {
        c.currentStreak = 0;
        c.totalLosses = progress.totalLosses + 1;
        return step;
    }
    const int streak = progress.currentStreak + 1;
    StageCounts<Stage> wins = progress.stageWins;
    wins[stage] = progress.getWinsForStage(stage) + 1;
    StageCounts<Stage> best = progress.bestStreakPerStage;
    StageDates<Stage> bestDates = progress.bestStreakAchievedAt;
    StageDates<Stage> unlocked = progress.stageUnlockedAt;
    if (streak > progress.getBestStreakForStage(stage)) {
        best[stage] = streak;
        bestDates[stage] = now;
        step.newBest = true;
    }
    const std::optional<Stage> next = stageAfter(stage);
    step.advanced = streak >= stageRequiredWins(stage) && progress.currentStage == stage && next.has_value();
    if (step.advanced) {
        c.currentStage = *next;
        c.currentStreak = 0;
        unlocked[*next] = now;
    } else {
        c.currentStreak = streak;
    }
    c.totalWins = progress.totalWins + 1;
    c.stageWins = wins;
    c.stageUnlockedAt = unlocked;
    c.bestStreakPerStage = best;
    c.bestStreakAchievedAt = bestDates;
    return step;
}

// One line per standing figure the stored record holds apart from the written one ("stage:
// saved=pro, expected=champion", then streak, totalWins, totalLosses); one line when nothing was
// read back. Empty when the write stands.
template<ProgrammeStage Stage>
QStringList readBackDifferences(const StageProgress<Stage> *stored, const StageProgress<Stage> &written)
{
    if (!stored)
        return {QStringLiteral("read-back returned null after write")};
    QStringList differences;
    const auto compare = [&differences](const char *what, const QString &saved, const QString &expected) {
        if (saved != expected)
            differences << QStringLiteral("%1: saved=%2, expected=%3").arg(QLatin1String(what), saved, expected);
    };
    compare("stage", valueName(stored->currentStage), valueName(written.currentStage));
    compare("streak", QString::number(stored->currentStreak), QString::number(written.currentStreak));
    compare("totalWins", QString::number(stored->totalWins), QString::number(written.totalWins));
    compare("totalLosses", QString::number(stored->totalLosses), QString::number(written.totalLosses));
    return differences;
}

// Throws "DB verification failed: ..." when the stored standing differs from the written one,
// after handing `log` the report ("DB VERIFICATION FAILED:" and one indented line per figure).
template<ProgrammeStage Stage, typename Log>
void verifyReadBack(const StageProgress<Stage> *stored, const StageProgress<Stage> &written, Log log)
{
    const QStringList differences = readBackDifferences(stored, written);
    if (differences.isEmpty())
        return;
    log(QStringLiteral("DB VERIFICATION FAILED:\n  ") + differences.join(QStringLiteral("\n  ")));
    throw std::runtime_error(("DB verification failed: " + differences.join(QStringLiteral("; "))).toStdString());
}

// The certificates a won attempt at `stage` earns, by the progress after the win: at champion the
// olympic one from a streak of 10 on (every such win); below it the stage's own when the wins
// recorded at the stage are exactly its required wins (whatever the streak), at pro with the
// champion unlock.
enum class CertificateDue { none, olympic, stage, stageAndChampionUnlock };

template<ProgrammeStage Stage>
CertificateDue certificateDue(Stage stage, const StageProgress<Stage> &progress)
{
    if (stage == Stage::champion)
        return progress.currentStreak >= stageRequiredWins(Stage::champion) ? CertificateDue::olympic : CertificateDue::none;
    if (progress.getWinsForStage(stage) != stageRequiredWins(stage))
        return CertificateDue::none;
    return stage == Stage::pro ? CertificateDue::stageAndChampionUnlock : CertificateDue::stage;
}
