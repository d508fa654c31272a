#pragma once

#include "data/enums.h"
#include "data/programme_progress.h"
#include "data/tx_trainer_stages.h"
#include "data/programme_tables.h"
#include "data/record_columns.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>

// The kind of an achievement certificate: the value name its programme gave it, stored as it is.
// The records know no kind: each programme registers its kinds with their texts
// (`CertificateKinds`, scoring_screen/certificate_kinds.h), and a name no programme registered is
// kept as read.
struct CertificateType
{
    QString name;

    bool operator==(const CertificateType &) const = default;
};

QString textForm(const CertificateType &type); // "TXTrainerCertificateType.stageCompletion"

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

// One achievement certificate of a staged programme: made once by the programme's factory, stored
// as one row of tx_trainer_certificates and never changed.
struct TXTrainerCertificate
{
    static constexpr ProgrammeRows kRows = ProgrammeRows::certificates;
    using Columns = RecordColumns<TXTrainerCertificate>;

    QString id;
    QString playerId;
    EventType eventType = EventType::airPistol10m;
    CertificateType certificateType;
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

    // The three shapes every programme's factories take: identifier
    // "<player>_<event>_<part>_<milliseconds>" and the achievement date from one reading of the
    // process clock. A stage kind carries the stage's required wins as both streaks and no journey
    // (its part: `prefix` and the stage's value name); an unlock kind 0/0 and the journey; an
    // olympic kind 10/10, 600 shots, 600 met, zero duration and the journey.
    template<ProgrammeStage Stage>
    static TXTrainerCertificate ofStage(const CertificateHolder &holder, const CertificateType &type,
                                        const QString &prefix, Stage stage, const CertificateAttempt &attempt)
    {
        return ofStage(holder, type, prefix + valueName(stage), sameNamedStage<TXTrainerStage>(stage),
                       stageRequiredWins(stage), attempt);
    }
    static TXTrainerCertificate ofStage(const CertificateHolder &holder, const CertificateType &type,
                                        const QString &part, TXTrainerStage stage, qint64 requiredWins,
                                        const CertificateAttempt &attempt);
    static TXTrainerCertificate ofUnlock(const CertificateHolder &holder, const CertificateType &type,
                                         const QString &part, const JourneyDates &journey,
                                         const CertificateAttempt &attempt);
    static TXTrainerCertificate ofOlympic(const CertificateHolder &holder, const CertificateType &type,
                                          const QString &part, const JourneyDates &journey, double threshold);

    // The row's columns (14): enums by value name, the duration in whole seconds, the date
    // ISO-8601, the journey as JSON text (see encodeJourneyDates) or null. Reading throws
    // RecordFormatError when id or playerId is not text, a streak, totalShots, tarvex or
    // sessionDurationSeconds is missing or not an integer, threshold is not a number,
    // achievementDate is not a date, or journeyDates is neither text nor null. Unknown event or
    // stage read as airPistol10m and beginner, a kind as its text (the empty name when it is not
    // text; see CertificateType); a photo path that is not
    // text reads as none; journey text that is not a JSON object reads as an empty journey.
    static const Columns &columns();
    static const ProgrammeTable &table();
    QVariantMap toMap() const;
    static TXTrainerCertificate fromMap(const QVariantMap &row);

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
