#pragma once

#include "core/app_logger.h"
#include "simulations/shared/competition_data.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <utility>

class RandomSource;

// A small table that keeps its keys in insertion order (the data's own order: files in loading
// order, codes and tiers as the file lists them).
template <typename V>
class OrderedTable
{
public:
    const V *find(const QString &key) const
    {
        for (const auto &[k, v] : m_rows) {
            if (k == key)
                return &v;
        }
        return nullptr;
    }
    V &operator[](const QString &key)
    {
        for (auto &[k, v] : m_rows) {
            if (k == key)
                return v;
        }
        m_rows.append({key, V()});
        return m_rows.last().second;
    }
    const QList<std::pair<QString, V>> &rows() const { return m_rows; }

private:
    QList<std::pair<QString, V>> m_rows;
};

// Everything read from the competition assets, built once off the UI thread and then shared
// read-only.
struct CompetitionTables
{
    OrderedTable<CompetitionData> competitions;                   // asset path -> competition
    OrderedTable<QList<FinalsEntry>> finals;                      // code -> entries in file order
    OrderedTable<QList<DifficultyLevel>> levels;                  // code -> tiers in file order
    OrderedTable<OrderedTable<QList<DifficultyAthlete>>> athletes; // code -> tier name -> athletes
    OrderedTable<OrderedTable<int>> playableCounts;               // code -> tier name -> count
};

// The tier of a recorded final.
enum class FinalsCompetitionTier { international, regional, nationalOpen };

// One recorded final offered for choice. `groupKey` names the final exactly (its competition,
// city and date as the finals file spells them): getFinalists takes it back.
struct FinalsCompetitionInfo
{
    QString name; // display name (translated for the few names the table knows)
    QString city;
    QString date;
    QString winnerName;
    QString winnerNation;
    double winnerScore = 0.0;
    QString groupKey;
};

// The one holder of the recorded competitions, finals and difficulty tiers. `initialize` reads the
// asset files once per run on a worker thread (a call while a load runs waits for that load);
// the queries then read the tables on the UI thread and never load. Codes, paths and tier names
// the tables lack give an empty list, 0 or none.
class CompetitionDataService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)

public:
    // The asset paths, relative to the asset root: the competition files in the order they are
    // listed and searched, the finals file of a code, the difficulty file.
    static const QStringList &competitionAssetPaths();
    static QString finalsAssetPath(const QString &code);
    static QString difficultyAssetPath();
    static const QStringList &eventCodes(); // "APM", "APW", "ARM", "ARW"
    // The application's own assets, in its Qt resources.
    static QString defaultAssetRoot();

    // `random` draws a final when none is eligible by name; it must outlive the service.
    explicit CompetitionDataService(RandomSource &random, QString assetRoot = defaultAssetRoot(),
                                    QObject *parent = nullptr);
    ~CompetitionDataService() override;

    // Completes when the data are loaded; after a successful load returns at once. A missing or
    // malformed file is logged and left out; the load still counts as done.
    QCoro::Task<> initialize();
    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }

    QList<std::pair<QString, CompetitionInfo>> getCompetitions() const;
    const CompetitionData *competition(const QString &assetPath) const;
    std::optional<CompetitionEvent> getEvent(const QString &assetPath, const QString &code) const;
    QList<CompetitorResult> getQualificationField(const QString &assetPath, const QString &code) const;
    QList<DifficultyLevel> getDifficultyLevels(const QString &code) const;
    QList<DifficultyAthlete> getDifficultyAthletes(const QString &code, const QString &tier) const;
    int getAthleteCount(const QString &code, const QString &tier) const;
    // Recorded competitors with shots whose total lies in the tier, counted once per competition.
    int getPlayableAthleteCount(const QString &code, const QString &tier) const;
    // Those competitors, best total first (equal totals in the order met).
    QList<CompetitorResult> getOpponentsForDifficulty(const QString &tier, const QString &code) const;

    // The recorded finals of a code with at least 7 entries, by tier, newest date first; an empty
    // map when the code has no finals at all, three empty lists when none has 7 entries.
    QMap<FinalsCompetitionTier, QList<FinalsCompetitionInfo>> getFinalsCompetitionsByTier(const QString &code) const;
    static FinalsCompetitionTier classifyCompetition(const QString &name);
    // "<competition>_<city>_<date>": the entries of one recorded final share it.
    static QString finalsGroupKey(const FinalsEntry &entry);
    // The final whose group key equals `groupKey`, best rank first, at most 7 entries; empty when
    // no final of 7 or more entries has that key. When the code has no such final at all, 7 of
    // its entries drawn at random.
    QList<FinalsEntry> getFinalists(const QString &groupKey, const QString &code);

    // Reads every asset under `assetRoot` and builds the tables with their playable counts; the
    // lines are the load's log lines, in order. Runs on any thread.
    struct LoadResult
    {
        CompetitionTables tables;
        QList<std::pair<QString, LogLevel>> log;
    };
    static LoadResult loadTables(const QString &assetRoot);

signals:
    void loadingChanged();
    void loadedChanged();

private:
    void setLoading(bool loading);

    RandomSource &m_random;
    QString m_assetRoot;
    CompetitionTables m_tables;
    bool m_loaded = false;
    bool m_loading = false;
    std::optional<QFuture<LoadResult>> m_pending;
};
