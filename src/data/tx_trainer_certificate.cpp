#include "data/tx_trainer_certificate.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/bounded_json.h"
#include "data/map_values.h"
#include "data/programme_row_values.h"

#include <nlohmann/json.hpp>

#include <array>

using nlohmann::ordered_json;
using namespace programmerows;
using Type = TXTrainerCertificateType;

namespace {

constexpr std::array<const char *, 12> kTypeNames = {
    "stageCompletion",         "championUnlock",         "olympicCompletion",        "championProgress",
    "championFailed",          "replayPractice",         "catchMeStageCompletion",   "catchMeChampionUnlock",
    "catchMeOlympicCompletion", "txSpreadStageCompletion", "txSpreadChampionUnlock", "txSpreadOlympicCompletion",
};

enum class Programme { txTrainer, txSpread, catchMe };

Programme programmeOf(Type type)
{
    switch (type) {
    case Type::catchMeStageCompletion:
    case Type::catchMeChampionUnlock:
    case Type::catchMeOlympicCompletion:
        return Programme::catchMe;
    case Type::txSpreadStageCompletion:
    case Type::txSpreadChampionUnlock:
    case Type::txSpreadOlympicCompletion:
        return Programme::txSpread;
    default:
        return Programme::txTrainer;
    }
}

// Everything the factories share: the holder, the kind, the stage, the streaks, and the id and
// date from one reading of the clock. `part` is the kind's own piece of the identifier.
TXTrainerCertificate made(const CertificateHolder &holder, Type type, TXTrainerStage stage, const QString &part,
                          qint64 streak)
{
    const QDateTime now = Clock::instance().now();
    TXTrainerCertificate c;
    c.id = holder.playerId + u'_' + valueName(holder.eventType) + u'_' + part + u'_'
           + QString::number(now.toMSecsSinceEpoch());
    c.playerId = holder.playerId;
    c.eventType = holder.eventType;
    c.certificateType = type;
    c.stage = stage;
    c.currentStreak = c.requiredStreak = streak;
    c.achievementDate = now;
    c.playerPhotoPath = holder.playerPhotoPath;
    return c;
}

TXTrainerCertificate withAttempt(TXTrainerCertificate c, const CertificateAttempt &attempt)
{
    c.totalShots = attempt.totalShots;
    c.tarvex = attempt.tarvex;
    c.threshold = attempt.threshold;
    c.sessionDuration = attempt.duration;
    return c;
}

template<ProgrammeStage Stage>
TXTrainerCertificate stageKind(const CertificateHolder &holder, Type type, Stage stage, const QString &prefix,
                               const CertificateAttempt &attempt)
{
    const auto trainerStage = sameNamedStage<TXTrainerStage>(stage);
    return withAttempt(made(holder, type, trainerStage, prefix + valueName(stage), stageRequiredWins(stage)), attempt);
}

TXTrainerCertificate unlockKind(const CertificateHolder &holder, Type type, const QString &part,
                                const JourneyDates &journey, const CertificateAttempt &attempt)
{
    TXTrainerCertificate c = withAttempt(made(holder, type, TXTrainerStage::champion, part, 0), attempt);
    c.journeyDates = journey;
    return c;
}

TXTrainerCertificate olympicKind(const CertificateHolder &holder, Type type, const QString &part,
                                 const JourneyDates &journey, double threshold)
{
    TXTrainerCertificate c = withAttempt(made(holder, type, TXTrainerStage::champion, part, 10),
                                         CertificateAttempt{600, 600, threshold, std::chrono::milliseconds(0)});
    c.journeyDates = journey;
    return c;
}

std::optional<QDateTime> journeyDate(const ordered_json &value)
{
    if (value.is_null())
        return std::nullopt;
    const QString text =
        QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return parseIsoLocal(text);
}

QString upper(TXTrainerStage stage)
{
    return TXTrainerStageExtension::displayName(stage).toUpper();
}

} // namespace

QString valueName(TXTrainerCertificateType type)
{
    return QString::fromLatin1(kTypeNames[size_t(type)]);
}

QString textForm(TXTrainerCertificateType type)
{
    return QStringLiteral("TXTrainerCertificateType.") + valueName(type);
}

std::optional<TXTrainerCertificateType> certificateTypeFromName(QStringView name)
{
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (name == QLatin1String(kTypeNames[i]))
            return Type(i);
    }
    return std::nullopt;
}

TXTrainerCertificate TXTrainerCertificate::stageCompletion(const CertificateHolder &holder, TXTrainerStage stage,
                                                           const CertificateAttempt &attempt)
{
    return stageKind(holder, Type::stageCompletion, stage, QString(), attempt);
}

TXTrainerCertificate TXTrainerCertificate::championUnlock(const CertificateHolder &holder, const JourneyDates &journey,
                                                          const CertificateAttempt &attempt)
{
    return unlockKind(holder, Type::championUnlock, QStringLiteral("champion_unlock"), journey, attempt);
}

TXTrainerCertificate TXTrainerCertificate::olympicCompletion(const CertificateHolder &holder,
                                                             const JourneyDates &journey, double threshold)
{
    return olympicKind(holder, Type::olympicCompletion, QStringLiteral("olympic"), journey, threshold);
}

TXTrainerCertificate TXTrainerCertificate::catchMeStageCompletion(const CertificateHolder &holder, CatchMeStage stage,
                                                                  const CertificateAttempt &attempt)
{
    return stageKind(holder, Type::catchMeStageCompletion, stage, QStringLiteral("catchme_"), attempt);
}

TXTrainerCertificate TXTrainerCertificate::catchMeChampionUnlock(const CertificateHolder &holder,
                                                                 const JourneyDates &journey,
                                                                 const CertificateAttempt &attempt)
{
    return unlockKind(holder, Type::catchMeChampionUnlock, QStringLiteral("catchme_champion_unlock"), journey, attempt);
}

TXTrainerCertificate TXTrainerCertificate::catchMeOlympicCompletion(const CertificateHolder &holder,
                                                                    const JourneyDates &journey, double targetScore)
{
    return olympicKind(holder, Type::catchMeOlympicCompletion, QStringLiteral("catchme_olympic"), journey, targetScore);
}

TXTrainerCertificate TXTrainerCertificate::txSpreadStageCompletion(const CertificateHolder &holder,
                                                                   TXSpreadStage stage,
                                                                   const CertificateAttempt &attempt)
{
    return stageKind(holder, Type::txSpreadStageCompletion, stage, QStringLiteral("spread_"), attempt);
}

TXTrainerCertificate TXTrainerCertificate::txSpreadChampionUnlock(const CertificateHolder &holder,
                                                                  const JourneyDates &journey,
                                                                  const CertificateAttempt &attempt)
{
    return unlockKind(holder, Type::txSpreadChampionUnlock, QStringLiteral("spread_champion_unlock"), journey, attempt);
}

TXTrainerCertificate TXTrainerCertificate::txSpreadOlympicCompletion(const CertificateHolder &holder,
                                                                     const JourneyDates &journey, double spreadLimit)
{
    return olympicKind(holder, Type::txSpreadOlympicCompletion, QStringLiteral("spread_olympic"), journey, spreadLimit);
}

const TXTrainerCertificate::Columns &TXTrainerCertificate::columns()
{
    using C = TXTrainerCertificate;
    // The kind by value name; anything else reads as stageCompletion.
    constexpr RowForm kind{[](Type type) { return QVariant(valueName(type)); },
                           [](Type &member, const auto &field) {
                               const QVariant value = field.value();
                               member = mapvalues::isText(value)
                                            ? certificateTypeFromName(value.toString()).value_or(Type::stageCompletion)
                                            : Type::stageCompletion;
                           }};
    // JSON text or null; text that is not a JSON object reads as an empty journey.
    constexpr RowForm journey{[](const std::optional<JourneyDates> &dates) {
                                  return dates ? QVariant(encodeJourneyDates(*dates)) : QVariant();
                              },
                              [](std::optional<JourneyDates> &member, const auto &field) {
                                  if (const auto text = mapvalues::optionalText(field.row, field.key))
                                      member = parseJourneyDates(*text);
                              }};
    static const Columns described{
        {"id", "TEXT PRIMARY KEY", &C::id, rowforms::text},
        {"playerId", "TEXT NOT NULL", &C::playerId, rowforms::text},
        {"eventType", "TEXT NOT NULL", &C::eventType, rowforms::event},
        {"certificateType", "TEXT NOT NULL", &C::certificateType, kind},
        {"stage", "TEXT NOT NULL", &C::stage, rowforms::stage},
        {"currentStreak", "INTEGER NOT NULL", &C::currentStreak, rowforms::integer},
        {"requiredStreak", "INTEGER NOT NULL", &C::requiredStreak, rowforms::integer},
        {"totalShots", "INTEGER NOT NULL", &C::totalShots, rowforms::integer},
        {"tarvex", "INTEGER NOT NULL", &C::tarvex, rowforms::integer},
        {"threshold", "REAL NOT NULL", &C::threshold, rowforms::real},
        {"sessionDurationSeconds", "INTEGER NOT NULL", &C::sessionDuration, rowforms::seconds},
        {"achievementDate", "TEXT NOT NULL", &C::achievementDate, rowforms::date},
        {"playerPhotoPath", "TEXT", &C::playerPhotoPath, rowforms::textIfText},
        {"journeyDates", "TEXT", &C::journeyDates, journey},
    };
    return described;
}

const ProgrammeTable &TXTrainerCertificate::table()
{
    static const ProgrammeTable described =
        ProgrammeTable::of<TXTrainerCertificate>("TX Trainer", "tx_trainer_certificates");
    return described;
}

QVariantMap TXTrainerCertificate::toMap() const
{
    return columns().write(*this);
}

TXTrainerCertificate TXTrainerCertificate::fromMap(const QVariantMap &row)
{
    TXTrainerCertificate c;
    RowReading reading;
    columns().read(c, row, reading);
    return c;
}

QString TXTrainerCertificate::getTitle() const
{
    switch (certificateType) {
    case Type::stageCompletion:
        return upper(stage) + QStringLiteral(" LEVEL COMPLETED");
    case Type::championUnlock:
        return QStringLiteral("CHAMPION LEVEL UNLOCKED");
    case Type::olympicCompletion:
        return QStringLiteral("OLYMPIC SHOOTER CERTIFIED");
    case Type::championProgress:
        return QStringLiteral("CHAMPION SESSION PERFECT");
    case Type::championFailed:
        return QStringLiteral("CHAMPION SESSION COMPLETE");
    case Type::replayPractice:
        return upper(stage) + QStringLiteral(" PRACTICE SESSION");
    case Type::catchMeStageCompletion:
        return QStringLiteral("REDIZ ID: ") + upper(stage) + QStringLiteral(" COMPLETED");
    case Type::catchMeChampionUnlock:
        return QStringLiteral("REDIZ ID: CHAMPION UNLOCKED");
    case Type::catchMeOlympicCompletion:
        return QStringLiteral("REDIZ ID: OLYMPIC RECOVERY MASTER");
    case Type::txSpreadStageCompletion:
        return QStringLiteral("TX SPREAD: ") + upper(stage) + QStringLiteral(" COMPLETED");
    case Type::txSpreadChampionUnlock:
        return QStringLiteral("TX SPREAD: CHAMPION UNLOCKED");
    case Type::txSpreadOlympicCompletion:
        return QStringLiteral("TX SPREAD: OLYMPIC GROUPER CERTIFIED");
    }
    return QString();
}

std::optional<QString> TXTrainerCertificate::getNextStageInfo() const
{
    if (certificateType == Type::olympicCompletion || certificateType == Type::catchMeOlympicCompletion
        || certificateType == Type::txSpreadOlympicCompletion)
        return std::nullopt;
    const Programme programme = programmeOf(certificateType);
    const auto next = TXTrainerStageExtension::nextStage(stage);
    if (!next) {
        switch (programme) {
        case Programme::txTrainer:
            return QStringLiteral("OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive perfect Champion sessions to "
                                  "earn OLYMPIC SHOOTER status!");
        case Programme::txSpread:
            return QStringLiteral("OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion grouping wins to earn "
                                  "OLYMPIC GROUPER status!");
        case Programme::catchMe:
            return QStringLiteral("OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion recovery wins to earn "
                                  "OLYMPIC RECOVERY MASTER status!");
        }
    }
    QString requirement;
    switch (programme) {
    case Programme::txTrainer:
        requirement = QStringLiteral(" consecutive perfect sessions with threshold ≥")
                      + fixedText(TXTrainerStageExtension::getScoreThreshold(*next, eventType), 1);
        break;
    case Programme::txSpread:
        requirement = QStringLiteral(" consecutive wins with max spread ≤")
                      + fixedText(TXSpreadStageExtension::getSpreadThreshold(sameNamedStage<TXSpreadStage>(*next),
                                                                             eventType),
                                  0)
                      + QStringLiteral("mm");
        break;
    case Programme::catchMe:
        requirement = QStringLiteral(" consecutive wins with target score ~")
                      + fixedText(CatchMeStageExtension::getBaseTargetScore(sameNamedStage<CatchMeStage>(*next),
                                                                           eventType),
                                  0)
                      + QStringLiteral("±5");
        break;
    }
    const QString name = TXTrainerStageExtension::displayName(*next);
    return name.toUpper() + QStringLiteral(" LEVEL UNLOCKED!\n\nChallenge awaits: ") + name
           + QStringLiteral(" level requires ") + QString::number(TXTrainerStageExtension::requiredWins(*next))
           + requirement;
}

QString TXTrainerCertificate::getMotivationalMessage() const
{
    switch (certificateType) {
    case Type::stageCompletion:
        switch (stage) {
        case TXTrainerStage::beginner:
            return QStringLiteral("Congratulations on mastering the fundamentals! You're ready for the next challenge!");
        case TXTrainerStage::amateur:
            return QStringLiteral("Outstanding! You've proven your consistency and skill. Time to reach for "
                                  "professional standards!");
        case TXTrainerStage::pro:
            return QStringLiteral("Exceptional achievement! You've demonstrated professional-level precision. "
                                  "Champion status awaits!");
        case TXTrainerStage::champion:
            return QStringLiteral("You have reached the pinnacle! Now pursue Olympic greatness!");
        }
        break;
    case Type::championUnlock:
        return QStringLiteral("You have reached the pinnacle of competitive shooting! Only elite shooters achieve "
                              "Champion status!");
    case Type::olympicCompletion:
        return QStringLiteral("EXTRAORDINARY! You have achieved Olympic-level shooting standards! You are among the "
                              "ELITE!");
    case Type::championProgress:
        return QStringLiteral("Exceptional! You're maintaining elite-level consistency!");
    case Type::championFailed:
        return QStringLiteral("You're shooting at Champion level - that alone is an achievement! Olympic dreams "
                              "require perfection, but you're already elite!");
    case Type::replayPractice:
        return QStringLiteral("Revisiting the fundamentals? Great shooters never stop practicing!");
    case Type::catchMeStageCompletion:
        return QStringLiteral("You overcame the deficit and proved your recovery skills! The come-back champion rises!");
    case Type::catchMeChampionUnlock:
        return QStringLiteral("Elite recovery skills unlocked! You can overcome any deficit at Champion level!");
    case Type::catchMeOlympicCompletion:
        return QStringLiteral("EXTRAORDINARY! 10 consecutive Champion recovery wins! You are the ultimate come-back "
                              "shooter!");
    case Type::txSpreadStageCompletion:
        return QStringLiteral("Your grouping consistency is proven! Tight groups come from repeating the same process!");
    case Type::txSpreadChampionUnlock:
        return QStringLiteral("Elite grouping consistency unlocked! Your shots stack like a Champion!");
    case Type::txSpreadOlympicCompletion:
        return QStringLiteral("EXTRAORDINARY! 10 consecutive Champion grouping wins! You are the OLYMPIC GROUPER!");
    }
    return QString();
}

QString TXTrainerCertificate::toString() const
{
    return QStringLiteral("TXTrainerCertificate(type: ") + textForm(certificateType) + QStringLiteral(", stage: ")
           + TXTrainerStageExtension::displayName(stage) + QStringLiteral(", streak: ") + QString::number(currentStreak)
           + u'/' + QString::number(requiredStreak) + QStringLiteral(", date: ")
           + achievementDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u')';
}

QString TXTrainerCertificate::encodeJourneyDates(const JourneyDates &journey)
{
    ordered_json object = ordered_json::object();
    for (auto it = journey.cbegin(); it != journey.cend(); ++it)
        object[valueName(it.key()).toStdString()] = it.value() ? isoLocalText(*it.value()).toStdString() : std::string();
    return QString::fromStdString(object.dump());
}

JourneyDates TXTrainerCertificate::parseJourneyDates(const QString &text)
{
    const ordered_json object = BoundedJson::parseOrDiscarded<ordered_json>(text.toStdString());
    JourneyDates journey;
    if (object.is_discarded() || !object.is_object())
        return journey;
    for (TXTrainerStage stage : allStages<TXTrainerStage>()) {
        const auto it = object.find(valueName(stage).toStdString());
        journey.insert(stage, it == object.end() ? std::nullopt : journeyDate(*it));
    }
    return journey;
}
