#pragma once

#include "data/enums.h"
#include "data/programme_progress.h"
#include "data/programme_stages.h"
#include "data/programme_tables.h"
#include "data/record_columns.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringView>
#include <QVariantMap>

#include <chrono>
#include <optional>

// The kinds of achievement certificate, in stored order; stored by value name.
enum class TXTrainerCertificateType {
    stageCompletion,
    championUnlock,
    olympicCompletion,
    championProgress,
    championFailed,
    replayPractice,
    catchMeStageCompletion,
    catchMeChampionUnlock,
    catchMeOlympicCompletion,
    txSpreadStageCompletion,
    txSpreadChampionUnlock,
    txSpreadOlympicCompletion,
};

QString valueName(TXTrainerCertificateType type);
QString textForm(TXTrainerCertificateType type); // "TXTrainerCertificateType.stageCompletion"
std::optional<TXTrainerCertificateType> certificateTypeFromName(QStringView name);

// When each stage was unlocked, for a certificate's journey timeline.
using JourneyDates = StageDates<TXTrainerStage>;

// A programme's stage dates as a journey, each stage under the TX Trainer stage of its name.
template<ProgrammeStage Stage>
JourneyDates journeyDatesOf(const StageDates<Stage> &dates)
{
    JourneyDates journey;
    for (auto it = dates.cbegin(); it != dates.cend(); ++it)
        journey.insert(sameNamedStage<TXTrainerStage>(it.key()), it.value());
    return journey;
}

// Who a certificate is for: the same three values every factory takes.
struct CertificateHolder
{
    QString playerId;
    EventType eventType = EventType::airPistol10m;
    std::optional<QString> playerPhotoPath;
};

// What the attempt behind a stage or champion-unlock certificate achieved.
struct CertificateAttempt
{
    qint64 tarvex = 0; // shots or series that met the requirement (the shooter's own shots in Rediz Id)
    qint64 totalShots = 0;
    double threshold = 0.0; // score threshold, largest group in mm, or target score
    std::chrono::milliseconds duration{0};
};

// One achievement certificate of the TX Trainer, TX Spread or Rediz Id programme: made once by a
// factory, stored as one row of tx_trainer_certificates and never changed.
struct TXTrainerCertificate
{
    static constexpr ProgrammeRows kRows = ProgrammeRows::certificates;
    using Columns = RecordColumns<TXTrainerCertificate>;

    QString id;
    QString playerId;
    EventType eventType = EventType::airPistol10m;
    TXTrainerCertificateType certificateType = TXTrainerCertificateType::stageCompletion;
    TXTrainerStage stage = TXTrainerStage::beginner;
    qint64 currentStreak = 0;
    qint64 requiredStreak = 0;
    qint64 totalShots = 0;
    qint64 tarvex = 0;
    double threshold = 0.0;
    std::chrono::milliseconds sessionDuration{0};
    QDateTime achievementDate;
    std::optional<QString> playerPhotoPath;
    std::optional<JourneyDates> journeyDates;

    // Factories: identifier "<player>_<event>_<part>_<milliseconds>" and the achievement date from
    // one reading of the process clock. Stage kinds carry the stage's required wins as both
    // streaks and no journey; champion unlocks 0/0 and the journey; olympic kinds 10/10, 600
    // shots, 600 met, zero duration and the journey.
    static TXTrainerCertificate stageCompletion(const CertificateHolder &holder, TXTrainerStage stage,
                                                const CertificateAttempt &attempt);
    static TXTrainerCertificate championUnlock(const CertificateHolder &holder, const JourneyDates &journey,
                                               const CertificateAttempt &attempt);
    static TXTrainerCertificate olympicCompletion(const CertificateHolder &holder, const JourneyDates &journey,
                                                  double threshold);
    static TXTrainerCertificate catchMeStageCompletion(const CertificateHolder &holder, CatchMeStage stage,
                                                       const CertificateAttempt &attempt);
    static TXTrainerCertificate catchMeChampionUnlock(const CertificateHolder &holder, const JourneyDates &journey,
                                                      const CertificateAttempt &attempt);
    static TXTrainerCertificate catchMeOlympicCompletion(const CertificateHolder &holder, const JourneyDates &journey,
                                                         double targetScore);
    static TXTrainerCertificate txSpreadStageCompletion(const CertificateHolder &holder, TXSpreadStage stage,
                                                        const CertificateAttempt &attempt);
    static TXTrainerCertificate txSpreadChampionUnlock(const CertificateHolder &holder, const JourneyDates &journey,
                                                       const CertificateAttempt &attempt);
    static TXTrainerCertificate txSpreadOlympicCompletion(const CertificateHolder &holder, const JourneyDates &journey,
                                                          double spreadLimit);

    // The row's columns (14): enums by value name, the duration in whole seconds, the date
    // ISO-8601, the journey as JSON text (see encodeJourneyDates) or null. Reading throws
    // RecordFormatError when id or playerId is not text, a streak, totalShots, tarvex or
    // sessionDurationSeconds is missing or not an integer, threshold is not a number,
    // achievementDate is not a date, or journeyDates is neither text nor null. Unknown event,
    // kind or stage read as airPistol10m, stageCompletion and beginner; a photo path that is not
    // text reads as none; journey text that is not a JSON object reads as an empty journey.
    static const Columns &columns();
    static const ProgrammeTable &table();
    QVariantMap toMap() const;
    static TXTrainerCertificate fromMap(const QVariantMap &row);

    QString getTitle() const;
    // None for the olympic kinds; for a champion certificate the programme's olympic challenge;
    // otherwise what the next stage requires.
    std::optional<QString> getNextStageInfo() const;
    QString getMotivationalMessage() const;
    // "TXTrainerCertificate(type: TXTrainerCertificateType.stageCompletion, stage: Beginner,
    // streak: 1/1, date: 2026-03-01 09:00:00.000)"
    QString toString() const;

    // One member per entry, in stage order: the value name and the date as ISO-8601 text, or the
    // empty text for an entry without a date.
    static QString encodeJourneyDates(const JourneyDates &journey);
    // The four stages from a JSON object text, each a date or none (absent, null, blank or not a
    // date); text that is not a JSON object gives an empty journey.
    static JourneyDates parseJourneyDates(const QString &text);

    bool operator==(const TXTrainerCertificate &) const = default;
};
