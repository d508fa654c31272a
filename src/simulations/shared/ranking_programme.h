#pragma once

#include "data/match_config.h"
#include "match/programme.h"
#include "simulations/shared/simulation_match.h"

#include <QCoroTask>
#include <QVariant>

#include <memory>

class MatchFlow;
class ProgrammeModes;
struct ProgrammeContext;

// What a ranking simulation (Zuda Ra, Vozuzaveduve Voz) does beside an ordinary qualification:
// it takes its field when the screen opens and places the shooter's totals in it at the end.
class RankingSession
{
public:
    virtual ~RankingSession() = default;
    // The log line of the screen's initialisation ("Zuda Ra mode detected").
    virtual QString detectedLine() const = 0;
    // Loads the field and starts the simulation's service; true when it started. Logs why not.
    virtual QCoro::Task<bool> start(MatchConfig config) = 0;
    // The result of the shooter's totals (the simulation's result record in a QVariant); an
    // invalid QVariant when there is none.
    virtual QVariant rank(const MatchConfig &config, const ShooterTotals &totals) = 0;
    // The screen goes: the service forgets the field.
    virtual void clear() = 0;
};

// A ranking simulation as the scoring screen's programme: nothing per shot; at the match's end the
// shooter's totals over the match shots (integer scores in 10 m air pistol, decimal otherwise; a
// series of misses keeps its column) are ranked and the result handed to the screen, whose
// result screen takes its place. It acts only on a session this screen started, once, and lets
// go of it when the screen goes, so nothing of an abandoned match is ever ranked or shown.
class RankingProgramme final : public Programme
{
public:
    RankingProgramme(const ProgrammeContext &context, std::unique_ptr<RankingSession> session);
    ~RankingProgramme() override;

    void start() override;
    QCoro::Task<> complete(ProgrammeCompletion how) override;
    MatchCompleteView matchCompleteView() const override;
    void dispose() override;

    bool started() const { return m_life->started; }

private:
    // Shared with the start while it waits for the field: the programme may go first.
    struct Life
    {
        bool started = false;
        bool disposed = false;
        bool completed = false;
    };
    static QCoro::Task<> run(std::shared_ptr<Life> life, std::shared_ptr<RankingSession> session, MatchConfig config);

    MatchFlow &m_match;
    ProgrammeModes &m_screen;
    std::shared_ptr<RankingSession> m_session;
    std::shared_ptr<Life> m_life = std::make_shared<Life>();
};

// The shooter's name and country as the ranking simulations show them: "YOU" for a player without
// a name.
QString rankedShooterName(const MatchConfig &config);
QString rankedShooterCountry(const MatchConfig &config);
