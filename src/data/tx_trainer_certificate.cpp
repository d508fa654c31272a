/*
 * Builds achievement certificates and converts them to and from table rows. Each factory starts
 * with `made`, which sets identity, stage and streaks, then adds the results through withAttempt;
 * the unlock and olympic factories also attach the journey. Both toMap and fromMap go through the
 * description in columns(), so a column is added or changed in that one place. The journey is
 * stored inside its column as JSON text, written by encodeJourneyDates and read by
 * parseJourneyDates.
 */
#include "data/tx_trainer_certificate.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/bounded_json.h"
#include "data/map_values.h"
#include "data/programme_row_values.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;
using namespace programmerows;

namespace {

// Everything the factories share: the holder, the kind, the stage, the streaks, and the id and
// date from one reading of the clock. `part` is the kind's own piece of the identifier.
TXTrainerCertificate made(const CertificateHolder &holder, const CertificateType &type, TXTrainerStage stage,
                          const QString &part, qint64 streak)
{
    // The clock is read once so that the milliseconds at the end of the id and achievementDate
    // name the same instant. A second reading could fall a millisecond later and the two would
    // disagree.
    const QDateTime now = Clock::instance().now();
    TXTrainerCertificate c;
    c.id = holder.playerId + u'_' + valueName(holder.eventType) + u'_' + part + u'_'
           + QString::number(now.toMSecsSinceEpoch());
    c.playerId = holder.playerId;
    c.eventType = holder.eventType;
    c.certificateType = type;
    c.stage = stage;
    // One number serves as both streaks, so a stage that requires 3 wins shows 3/3 on its
    // certificate.
    c.currentStreak = c.requiredStreak = streak;
    c.achievementDate = now;
    c.playerPhotoPath = holder.playerPhotoPath;
    return c;
}

// Takes the certificate by value and returns it changed, so the factories can wrap it directly
// around `made`.
TXTrainerCertificate withAttempt(TXTrainerCertificate c, const CertificateAttempt &attempt)
{
    c.totalShots = attempt.totalShots;
    c.tarvex = attempt.tarvex;
    c.threshold = attempt.threshold;
    c.sessionDuration = attempt.duration;
    return c;
}

std::optional<QDateTime> journeyDate(const ordered_json &value)
{
    if (value.is_null())
        return std::nullopt;
    // A value that is not a string is turned into its JSON text, because get<std::string> would
    // throw on it; a number 5 thus goes to the date parser as "5". Trimming makes a string of
    // blanks count as no date.
    const QString text =
        QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return parseIsoLocal(text);
}

} // namespace

QString textForm(const CertificateType &type)
{
    return QStringLiteral("TXTrainerCertificateType.") + type.name;
}

// The template overload in the class ends here, after joining prefix and stage name into `part`
// and looking up the required wins.
TXTrainerCertificate TXTrainerCertificate::ofStage(const CertificateHolder &holder, const CertificateType &type,
                                                   const QString &part, TXTrainerStage stage, qint64 requiredWins,
                                                   const CertificateAttempt &attempt)
{
    return withAttempt(made(holder, type, stage, part, requiredWins), attempt);
}

TXTrainerCertificate TXTrainerCertificate::ofUnlock(const CertificateHolder &holder, const CertificateType &type,
                                                    const QString &part, const JourneyDates &journey,
                                                    const CertificateAttempt &attempt)
{
    TXTrainerCertificate c = withAttempt(made(holder, type, TXTrainerStage::champion, part, 0), attempt);
    c.journeyDates = journey;
    return c;
}

TXTrainerCertificate TXTrainerCertificate::ofOlympic(const CertificateHolder &holder, const CertificateType &type,
                                                     const QString &part, const JourneyDates &journey, double threshold)
{
    // The braces fill CertificateAttempt in member order: tarvex, totalShots, threshold, duration.
    // Reordering that struct would silently change what these values mean, the two 600s and the
    // threshold included.
    TXTrainerCertificate c = withAttempt(made(holder, type, TXTrainerStage::champion, part, 10),
                                         CertificateAttempt{600, 600, threshold, std::chrono::milliseconds(0)});
    c.journeyDates = journey;
    return c;
}

const TXTrainerCertificate::Columns &TXTrainerCertificate::columns()
{
    using C = TXTrainerCertificate;
    // The kind by its value name, kept as read; a value that is not text reads as the empty name.
    constexpr RowForm kind{[](const CertificateType &type) { return QVariant(type.name); },
                           [](CertificateType &member, const auto &field) {
                               const QVariant value = field.value();
                               member = CertificateType{mapvalues::isText(value) ? value.toString() : QString()};
                           }};
    // JSON text or null; text that is not a JSON object reads as an empty journey.
    constexpr RowForm journey{[](const std::optional<JourneyDates> &dates) {
                                  return dates ? QVariant(encodeJourneyDates(*dates)) : QVariant();
                              },
                              [](std::optional<JourneyDates> &member, const auto &field) {
                                  // A null column leaves the member at none, while text that fails
                                  // to parse sets it to an empty journey, so the two cases stay
                                  // distinguishable after reading.
                                  if (const auto text = mapvalues::optionalText(field.row, field.key))
                                      member = parseJourneyDates(*text);
                              }};
    // Each entry ties a column name and SQL type to a member and the form that converts it, so
    // form and member type have to match. Only playerPhotoPath and journeyDates may be null, as
    // their members are optional.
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
    // Reading fills a fresh certificate, so a member its column leaves alone keeps its initial
    // value, such as a journeyDates of none.
    TXTrainerCertificate c;
    RowReading reading;
    columns().read(c, row, reading);
    return c;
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
    // QMap iterates in key order, which gives the stage order. An entry without a date is written
    // as empty text, so its stage still appears in the object.
    for (auto it = journey.cbegin(); it != journey.cend(); ++it)
        object[valueName(it.key()).toStdString()] = it.value() ? isoLocalText(*it.value()).toStdString() : std::string();
    return QString::fromStdString(object.dump());
}

// The result is either empty or holds an entry for each stage in allStages. A journey encoded with
// only two stages therefore comes back with the others added, without dates.
JourneyDates TXTrainerCertificate::parseJourneyDates(const QString &text)
{
    // Malformed text yields a discarded value here, which the next check turns into an empty
    // journey.
    const ordered_json object = BoundedJson::parseOrDiscarded<ordered_json>(text.toStdString());
    JourneyDates journey;
    if (object.is_discarded() || !object.is_object())
        return journey;
    // Walks the known stages and not the members of the object, so a member with an unknown name
    // is ignored.
    for (TXTrainerStage stage : allStages<TXTrainerStage>()) {
        const auto it = object.find(valueName(stage).toStdString());
        journey.insert(stage, it == object.end() ? std::nullopt : journeyDate(*it));
    }
    return journey;
}
