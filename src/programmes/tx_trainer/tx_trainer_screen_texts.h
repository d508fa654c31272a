#pragma once

#include "data/programme_stages.h"
#include "data/tx_trainer_certificate.h"
#include "data/tx_trainer_records.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

class CertificateKinds;

// What the ZA Rezoruvevi screen shows of a player's progress: its stage cards, personal bests,
// olympic progress and certificate cards, as pure functions of the records (and of "now"), so
// the view only lays them out.
namespace TXTrainerScreenTexts {

// How long ago a best streak was reached, in whole 24-hour periods: "Today", "Yesterday",
// "3 days ago", "1 week ago", "2 weeks ago", "1 month ago", "2 months ago".
QString age(const QDateTime &when, const QDateTime &now);
// The line under a personal best: at it, one win from tying it, or past 70 % of it; none else.
std::optional<QString> bestStreakMotivation(int best, int current);
// "1 Certificate", "3 Certificates".
QString certificateCount(int count);

// The personal best of the current stage; none while it is 0.
struct PersonalBest
{
    QString figure;     // "Personal Best: 4/5 wins"
    QString age;        // empty without a date
    std::optional<QString> motivation;
};

// The road to the olympic level at champion: the streak against 10.
struct OlympicProgress
{
    bool reached = false;
    QString title;  // "🏆 OLYMPIC LEVEL UNLOCKED!" or "Olympic Level Progress"
    QString count;  // "13/10": the streak itself
    double value = 0.0; // the bar, 0 to 1
    QString line;
};
OlympicProgress olympicProgress(int streak);

// One stage's card.
struct StageCard
{
    TXTrainerStage stage = TXTrainerStage::beginner;
    QString label;        // "Beginner"
    QColor color;         // the stage's colour, grey when locked
    bool unlocked = false;
    bool current = false;
    // "Every shot ≥8.0"; at champion the two dual criteria lines instead.
    QString requirement;
    bool dualCriteria = false;
    QString perShotCriterion; // "Every shot ≥10.0"
    QString totalCriterion;   // "Total score ≥632.0"
    QString progressLine;     // "Progress: 2/5 wins" on the current stage
    QString description;
    std::optional<PersonalBest> personalBest; // on the current, unlocked stage
    std::optional<OlympicProgress> olympic;   // on the champion card when it is current
};
// The card of `stage` for a player in `event` (no progress: every stage locked).
StageCard stageCard(TXTrainerStage stage, const std::optional<TXTrainerProgress> &progress, EventType event,
                    const QDateTime &now);

// One certificate in the achievements list.
struct CertificateCard
{
    QString stageLabel; // "PRO"
    QString kindLabel;  // "Stage Completion"
    QString icon;       // an Icons name
    QColor color;
    QString title;
    QString date;       // "Mar 5, 2025"
};
// The card of any programme's certificate, with its kind's label, icon and title as registered.
CertificateCard certificateCard(const TXTrainerCertificate &certificate, const CertificateKinds &kinds);

} // namespace TXTrainerScreenTexts
