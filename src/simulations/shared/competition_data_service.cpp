/*
 * Loads the competition, finals and difficulty files once and answers queries over them.
 * initialize() starts a single background run of loadTables(), which hands files to workers,
 * gathers their records and log lines and counts playable athletes; the result then moves into
 * m_tables. A failed file adds a log line and no rows, except that the difficulty file keeps what
 * was read before the failure. The getters look things up in m_tables and give empty results
 * before loading and for unknown keys. Finals entries are stored flat and grouped again at each
 * query.
 */
#include "simulations/shared/competition_data_service.h"

#include "core/pending_work.h"
#include "core/random_source.h"
#include "data/bounded_json.h"

#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;

namespace {

const QString kTag = QStringLiteral("CompetitionData");

void log(const QString &message, LogLevel level = LogLevel::info)
{
    AppLogger::log(message, {.tag = kTag, .level = level});
}

json readAsset(const QString &assetRoot, const QString &assetPath)
{
    QFile file(assetRoot + QLatin1Char('/') + assetPath);
    if (!file.open(QIODevice::ReadOnly))
        throw CompetitionFormatError("cannot read the file: " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    // The view points into bytes, which therefore has to stay alive until the parse returns.
    return BoundedJson::parse<json>(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

using LogLines = QList<std::pair<QString, LogLevel>>;

// What a worker hands back. The log line travels with the data and is written later by
// initialize(), so the log follows the order of the file lists and not the order in which workers
// finish.
struct CompetitionFile
{
    QString path;
    std::optional<CompetitionData> data;
    std::pair<QString, LogLevel> line;
};

CompetitionFile loadCompetition(const QString &root, const QString &path)
{
    // Every standard exception ends here as a log line. If one escaped, takeResult() would rethrow
    // it in loadTables() and the other files would be lost with it.
    try {
        CompetitionData data = CompetitionJson::competitionData(readAsset(root, path));
        // Composed before the next line moves data away.
        const QString line = QStringLiteral("Loaded competition: ") + data.competition.name;
        return {path, std::move(data), {line, LogLevel::info}};
    } catch (const std::exception &e) {
        return {path, std::nullopt, {QStringLiteral("Failed to load competition file %1: %2").arg(path, errorText(e)), LogLevel::error}};
    }
}

struct FinalsFile
{
    QString code;
    std::optional<QList<FinalsEntry>> entries;
    std::pair<QString, LogLevel> line;
};

FinalsFile loadFinals(const QString &root, const QString &code)
{
    const QString path = CompetitionDataService::finalsAssetPath(code);
    try {
        const json file = readAsset(root, path);
        if (!file.is_object())
            throw CompetitionFormatError("the file is not an object");
        const auto entries = file.find("entries");
        if (entries == file.end() || !entries->is_array())
            throw CompetitionFormatError("\"entries\" is missing or not a list");
        // Filled completely before it is returned, so one bad entry leaves the code without any
        // finals.
        QList<FinalsEntry> list;
        list.reserve(qsizetype(entries->size()));
        for (const json &element : *entries)
            list << CompetitionJson::finalsEntry(element);
        const QString line = QStringLiteral("Loaded %1 finals entries for %2").arg(list.size()).arg(code);
        return {code, std::move(list), {line, LogLevel::info}};
    } catch (const std::exception &e) {
        return {code, std::nullopt, {QStringLiteral("Failed to load finals file %1: %2").arg(path, errorText(e)), LogLevel::error}};
    }
}

// The reference points into the given object, so the caller must keep that object alive.
const json &requiredObject(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object())
        throw CompetitionFormatError(std::string("\"") + key + "\" is missing or not an object");
    return *it;
}

// Stores as it reads: a failure part-way keeps what was stored before it.
struct DifficultyFile
{
    CompetitionTables tables; // levels and athletes only
    LogLines log;
};

DifficultyFile loadDifficulty(const QString &root)
{
    DifficultyFile out;
    try {
        const json file = readAsset(root, CompetitionDataService::difficultyAssetPath());
        if (!file.is_object())
            throw CompetitionFormatError("the file is not an object");
        const json &levels = requiredObject(file, "levels");
        const json &events = requiredObject(file, "events");
        for (const auto &[code, tiers] : levels.items()) {
            if (!tiers.is_array())
                throw CompetitionFormatError("the tiers of " + code + " are not a list");
            QList<DifficultyLevel> list;
            for (const json &tier : tiers)
                list << CompetitionJson::difficultyLevel(tier);
            // Stored only once all tiers of the code are read. Keys are walked in sorted order, so
            // a bad tier under APW keeps the levels of APM but loses those of ARM and ARW, and no
            // athletes are read at all.
            out.tables.levels[QString::fromStdString(code)] = list;
        }
        QStringList codes;
        for (const auto &[code, tiers] : events.items()) {
            const QString qCode = QString::fromStdString(code);
            codes << qCode;
            // The row is made before the checks, so a failure inside this code leaves it with just
            // the tiers completed so far.
            auto &byTier = out.tables.athletes[qCode];
            byTier = {};
            if (!tiers.is_object())
                throw CompetitionFormatError("the tiers of " + code + " are not an object");
            for (const auto &[tier, content] : tiers.items()) {
                if (!content.is_object())
                    throw CompetitionFormatError("the tier " + tier + " is not an object");
                const auto athletes = content.find("athletes");
                if (athletes == content.end() || !athletes->is_array())
                    throw CompetitionFormatError("\"athletes\" of " + tier + " is missing or not a list");
                QList<DifficultyAthlete> list;
                for (const json &athlete : *athletes)
                    list << CompetitionJson::difficultyAthlete(athlete);
                // A tier appears only with its full list; a bad athlete drops the whole tier and
                // ends the reading.
                byTier[QString::fromStdString(tier)] = list;
            }
        }
        out.log.append({QStringLiteral("Loaded difficulty levels for ") + codes.join(QStringLiteral(", ")), LogLevel::info});
    } catch (const std::exception &e) {
        out.log.append({QStringLiteral("Failed to load difficulty levels: ") + errorText(e), LogLevel::error});
    }
    return out;
}

// Walks every competitor with shots of `code`'s qualification fields whose total lies in `tier`,
// competitions in table order.
template <typename F>
void forEachPlayable(const CompetitionTables &tables, const QString &code, const DifficultyLevel &tier, F &&visit)
{
    for (const auto &[path, data] : tables.competitions.rows()) {
        for (const CompetitionEvent &event : data.events) {
            // Codes compare as exact text. All events with the code are walked, whereas getEvent()
            // stops at the first.
            if (event.code != code || !event.qualification)
                continue;
            for (const CompetitorResult &c : event.qualification->competitors) {
                // A competitor without recorded shots has nothing to hand out in a duel, so it is
                // neither counted nor offered.
                if (!c.shots.isEmpty() && tier.contains(c.totalNumeric))
                    visit(c);
            }
        }
    }
}

// Needs levels and competitions filled beforehand. It uses the same walk as
// getOpponentsForDifficulty(), so a tier's count equals the number of opponents listed for it,
// provided tier names are distinct within a code.
void countPlayable(CompetitionTables &tables)
{
    for (const auto &[code, tiers] : tables.levels.rows()) {
        auto &counts = tables.playableCounts[code];
        counts = {};
        for (const DifficultyLevel &tier : tiers) {
            int n = 0;
            forEachPlayable(tables, code, tier, [&n](const CompetitorResult &) { ++n; });
            counts[tier.level] = n;
        }
    }
}

// The entries of a code grouped by their finals group key, groups in the order first met.
QList<QList<FinalsEntry>> finalsGroups(const QList<FinalsEntry> &entries)
{
    OrderedTable<QList<FinalsEntry>> groups;
    for (const FinalsEntry &e : entries)
        groups[CompetitionDataService::finalsGroupKey(e)] << e;
    QList<QList<FinalsEntry>> out;
    for (const auto &[key, group] : groups.rows())
        out << group;
    return out;
}

// Serves both as the smallest group that counts as a full final and as the number of finalists
// handed out.
constexpr qsizetype kFinalists = 7;

// Sorts its own copy, leaving the caller's group in file order. Entries with equal ranks keep that
// order.
QList<FinalsEntry> byRank(QList<FinalsEntry> group)
{
    std::stable_sort(group.begin(), group.end(), [](const FinalsEntry &a, const FinalsEntry &b) { return a.rank < b.rank; });
    return group;
}

QString displayNameOf(const QString &competition)
{
    static const QList<std::pair<QString, QString>> kTranslations = {
        {QString::fromUtf8("SAGA2024国民スポーツ大会ライフル射撃競技会"), QStringLiteral("National Sports Festival 2024 Rifle Shooting")},
        {QString::fromUtf8("燃ゆる感動かごしま国体2023\u3000ライフル射撃"),
         QStringLiteral("Kagoshima National Athletic Meet 2023 Rifle Shooting")},
    };
    // Only a complete, exact name is translated; others pass through unchanged. The result is for
    // display, while group keys keep the recorded name.
    for (const auto &[from, to] : kTranslations) {
        if (from == competition)
            return to;
    }
    return competition;
}

} // namespace

const QStringList &CompetitionDataService::competitionAssetPaths()
{
    // This order becomes the row order of the competitions table, and so the order of
    // getCompetitions() and of opponents with equal totals.
    static const QStringList kPaths = {
        QStringLiteral("assets/competitions/olympic_games_2024_paris_10m.json"),
        QStringLiteral("assets/competitions/2025-06_ISSF_World_Cup_Rifle_Pistol_Munich_10m.json"),
        QStringLiteral("assets/competitions/2025-08_16th_Asian_Shooting_Championship_Shymkent_10m.json"),
        QStringLiteral("assets/competitions/2025-09_ISSF_World_Cup_Rifle_Pistol_Ningbo_10m.json"),
        QStringLiteral("assets/competitions/2025-11_ISSF_World_Championship_Rifle_Pistol_Cairo_10m.json"),
        QStringLiteral("assets/competitions/2025-12_ISSF_World_Cup_Final_Doha_10m.json"),
        QStringLiteral("assets/competitions/2025-12_SEA_Games_Bangkok_10m.json"),
        QStringLiteral("assets/competitions/2026-01_ISSF_Grand_Prix_10m_Rifle_Pistol_Ruse_10m.json"),
        QStringLiteral("assets/competitions/2026-02_Asian_Championship_Rifle_Pistol_New_Delhi_10m.json"),
        QStringLiteral("assets/competitions/2026-02_European_Championship_10m_Yerevan_10m.json"),
    };
    return kPaths;
}

QString CompetitionDataService::finalsAssetPath(const QString &code)
{
    return QStringLiteral("assets/competitions/10m_finals_%1.json").arg(code);
}

QString CompetitionDataService::difficultyAssetPath() { return QStringLiteral("assets/competitions/difficulty_levels.json"); }

const QStringList &CompetitionDataService::eventCodes()
{
    static const QStringList kCodes = {QStringLiteral("APM"), QStringLiteral("APW"), QStringLiteral("ARM"), QStringLiteral("ARW")};
    return kCodes;
}

QString CompetitionDataService::defaultAssetRoot() { return QStringLiteral(":/Tarvex/Simulations"); }

CompetitionDataService::CompetitionDataService(RandomSource &random, QString assetRoot, QObject *parent)
    : QObject(parent), m_random(random), m_assetRoot(std::move(assetRoot))
{
}

CompetitionDataService::~CompetitionDataService()
{
    if (m_pending)
        m_pending->waitForFinished(); // the worker only reads files; let it end before the tables go
}

CompetitionDataService::LoadResult CompetitionDataService::loadTables(const QString &assetRoot)
{
    // Every file is read and decoded on a worker of its own; the tables are filled in the order of
    // the lists, whatever order the files finish in.
    QList<QFuture<CompetitionFile>> competitions;
    for (const QString &path : competitionAssetPaths())
        competitions << QtConcurrent::run(loadCompetition, assetRoot, path);
    QList<QFuture<FinalsFile>> finals;
    for (const QString &code : eventCodes())
        finals << QtConcurrent::run(loadFinals, assetRoot, code);
    // Read on the current thread while the workers handle the other files.
    DifficultyFile difficulty = loadDifficulty(assetRoot);

    LoadResult out;
    for (QFuture<CompetitionFile> &future : competitions) {
        // Waits for this file if needed and moves the result out, so each future can be read only
        // once.
        CompetitionFile file = future.takeResult();
        if (file.data)
            out.tables.competitions[file.path] = std::move(*file.data);
        out.log << file.line;
    }
    for (QFuture<FinalsFile> &future : finals) {
        FinalsFile file = future.takeResult();
        if (file.entries)
            out.tables.finals[file.code] = std::move(*file.entries);
        out.log << file.line;
    }
    out.tables.levels = std::move(difficulty.tables.levels);
    out.tables.athletes = std::move(difficulty.tables.athletes);
    out.log << difficulty.log;
    // Has to come last, since it combines the tier limits with the competitors stored above.
    countPlayable(out.tables);
    return out;
}

QCoro::Task<> CompetitionDataService::initialize()
{
    if (m_loaded)
        co_return;
    // A call made while a load is running joins it and does not start a second one.
    if (!m_pending) {
        setLoading(true);
        m_pending = QtConcurrent::run(&CompetitionDataService::loadTables, m_assetRoot);
    }
    // The service may be destroyed while the coroutine is suspended, so this must be tested before
    // any member is touched again.
    QPointer<CompetitionDataService> self(this);
    // A copy of its own, because another waiting call may resume first and reset m_pending.
    QFuture<LoadResult> pending = *m_pending;
    LoadResult result = co_await PendingWork::awaited(pending);
    // With two callers waiting, the first to resume stores the tables and sets m_loaded; the
    // second stops here, so the tables are filled and announced once.
    if (!self || m_loaded)
        co_return;
    m_pending.reset();
    for (const auto &[line, level] : result.log)
        log(line, level);
    // Tables and flag are set before the signals go out, so a handler that queries the service at
    // once sees the data.
    m_tables = std::move(result.tables);
    m_loaded = true;
    log(QStringLiteral("Competition data loaded successfully"));
    setLoading(false);
    emit loadedChanged();
}

void CompetitionDataService::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

QList<std::pair<QString, CompetitionInfo>> CompetitionDataService::getCompetitions() const
{
    QList<std::pair<QString, CompetitionInfo>> out;
    for (const auto &[path, data] : m_tables.competitions.rows())
        out.append({path, data.competition});
    return out;
}

// The pointer leads into m_tables and must not outlive the service; it is null for a path that is
// unknown or failed to load.
const CompetitionData *CompetitionDataService::competition(const QString &assetPath) const
{
    return m_tables.competitions.find(assetPath);
}

std::optional<CompetitionEvent> CompetitionDataService::getEvent(const QString &assetPath, const QString &code) const
{
    if (const CompetitionData *data = competition(assetPath)) {
        for (const CompetitionEvent &event : data->events) {
            if (event.code == code)
                return event;
        }
    }
    return std::nullopt;
}

QList<CompetitorResult> CompetitionDataService::getQualificationField(const QString &assetPath, const QString &code) const
{
    const std::optional<CompetitionEvent> event = getEvent(assetPath, code);
    // An unknown path, an unknown code and an event without qualification all give the same empty
    // list.
    return event && event->qualification ? event->qualification->competitors : QList<CompetitorResult>();
}

QList<DifficultyLevel> CompetitionDataService::getDifficultyLevels(const QString &code) const
{
    const auto *levels = m_tables.levels.find(code);
    return levels ? *levels : QList<DifficultyLevel>();
}

QList<DifficultyAthlete> CompetitionDataService::getDifficultyAthletes(const QString &code, const QString &tier) const
{
    const auto *tiers = m_tables.athletes.find(code);
    // Either step can miss, the code or the tier, and both misses end in an empty list.
    const auto *athletes = tiers ? tiers->find(tier) : nullptr;
    return athletes ? *athletes : QList<DifficultyAthlete>();
}

// Counts the athletes listed in the difficulty file, while getPlayableAthleteCount() counts
// qualification results with shots whose totals fall within the tier.
int CompetitionDataService::getAthleteCount(const QString &code, const QString &tier) const
{
    return int(getDifficultyAthletes(code, tier).size());
}

int CompetitionDataService::getPlayableAthleteCount(const QString &code, const QString &tier) const
{
    const auto *counts = m_tables.playableCounts.find(code);
    const int *count = counts ? counts->find(tier) : nullptr;
    return count ? *count : 0;
}

QList<CompetitorResult> CompetitionDataService::getOpponentsForDifficulty(const QString &tier, const QString &code) const
{
    const auto *levels = m_tables.levels.find(code);
    if (!levels)
        return {};
    // The tier name serves only to find the score limits; the opponents come from the competitions
    // and not from the tier's athlete list.
    const auto level = std::find_if(levels->begin(), levels->end(), [&tier](const DifficultyLevel &l) { return l.level == tier; });
    if (level == levels->end())
        return {};
    QList<CompetitorResult> out;
    forEachPlayable(m_tables, code, *level, [&out](const CompetitorResult &c) { out << c; });
    // Highest total first, with ties in competition order. Results are not merged by name, so an
    // athlete with two fitting competitions appears twice.
    std::stable_sort(out.begin(), out.end(),
                     [](const CompetitorResult &a, const CompetitorResult &b) { return a.totalNumeric > b.totalNumeric; });
    return out;
}

QString CompetitionDataService::finalsGroupKey(const FinalsEntry &entry)
{
    // "World Cup", "Munich" and "2025" give "World Cup_Munich_2025". Absent fields are empty
    // texts, so entries lacking all three share the key "__".
    return entry.competition + QLatin1Char('_') + entry.city + QLatin1Char('_') + entry.date;
}

FinalsCompetitionTier CompetitionDataService::classifyCompetition(const QString &name)
{
    // The words must be lower case, because they are searched for in the lowered name.
    static const QStringList kInternational = {
        QStringLiteral("olympic"), QStringLiteral("world cup"), QStringLiteral("world championship"),
        QStringLiteral("european championship"), QStringLiteral("european games"), QStringLiteral("asian championship"),
        QStringLiteral("asian shooting championship")};
    static const QStringList kRegional = {
        QStringLiteral("sea games"), QStringLiteral("deaflympics"), QStringLiteral("seasa"), QStringLiteral("arab championship"),
        QStringLiteral("oceanian"), QStringLiteral("sudamericana"), QStringLiteral("bolivarianos"), QStringLiteral("fisu"),
        QStringLiteral("grand prix")};
    const QString lower = name.toLower();
    const auto containsAny = [&lower](const QStringList &words) {
        return std::any_of(words.begin(), words.end(), [&lower](const QString &w) { return lower.contains(w); });
    };
    // Tested first, so a name with words from both lists, such as "World Cup Grand Prix", is
    // international. A name with none of the words falls through to nationalOpen.
    if (containsAny(kInternational))
        return FinalsCompetitionTier::international;
    if (containsAny(kRegional))
        return FinalsCompetitionTier::regional;
    return FinalsCompetitionTier::nationalOpen;
}

QMap<FinalsCompetitionTier, QList<FinalsCompetitionInfo>> CompetitionDataService::getFinalsCompetitionsByTier(const QString &code) const
{
    QMap<FinalsCompetitionTier, QList<FinalsCompetitionInfo>> out;
    const auto *entries = m_tables.finals.find(code);
    if (!entries || entries->isEmpty())
        return out;
    // Once the code has entries, all three tiers are present in the map, even with empty lists;
    // without entries the map itself is empty.
    for (FinalsCompetitionTier tier : {FinalsCompetitionTier::international, FinalsCompetitionTier::regional,
                                       FinalsCompetitionTier::nationalOpen})
        out.insert(tier, {});
    for (const QList<FinalsEntry> &group : finalsGroups(*entries)) {
        if (group.size() < kFinalists)
            continue;
        // The entry with the lowest rank number; it supplies the competition's details as well as
        // the winner's.
        const FinalsEntry winner = byRank(group).first();
        // The name shown may be translated, but the key is built from the recorded entry, so
        // getFinalists() can match it later.
        out[classifyCompetition(winner.competition)].append(
            {displayNameOf(winner.competition), winner.city, winner.date, winner.name, winner.nation, winner.totalNumeric,
             finalsGroupKey(winner)});
    }
    // Dates compare as text, which puts the newest first when they begin with the year:
    // "2025-11-08" comes before "2025-06-12".
    for (auto &list : out)
        std::stable_sort(list.begin(), list.end(),
                         [](const FinalsCompetitionInfo &a, const FinalsCompetitionInfo &b) { return a.date > b.date; });
    return out;
}

QList<FinalsEntry> CompetitionDataService::getFinalists(const QString &groupKey, const QString &code)
{
    const auto *entries = m_tables.finals.find(code);
    if (!entries || entries->isEmpty())
        return {};
    QList<QList<FinalsEntry>> eligible;
    for (const QList<FinalsEntry> &group : finalsGroups(*entries)) {
        if (group.size() >= kFinalists)
            eligible << group;
    }
    // If no group of this code has seven entries, the key is ignored and up to seven random
    // entries stand in, possibly from different competitions. The shuffle works on a copy, so the
    // stored order stays.
    if (eligible.isEmpty()) {
        QList<FinalsEntry> all = *entries;
        m_random.shuffle(all);
        return all.mid(0, kFinalists);
    }
    for (const QList<FinalsEntry> &group : eligible) {
        // All entries of a group share one key, so the first is enough to compare. A group of
        // eight loses its last-ranked entry.
        if (finalsGroupKey(group.first()) == groupKey)
            return byRank(group).mid(0, kFinalists);
    }
    // Reached only when full finals exist but none has this key; there is no random replacement in
    // that case.
    log(QStringLiteral("No recorded final of %1 for %2").arg(code, groupKey), LogLevel::error);
    return {};
}
