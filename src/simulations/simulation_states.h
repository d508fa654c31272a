#pragma once

#include "scoring_screen/programme_screens.h"
#include "simulations/championship_sim/championship_sim_service.h"
#include "simulations/rank_me/rank_me_service.h"
#include "simulations/shadow_match/shadow_match_result.h"
#include "simulations/tx_finals/tx_finals_service.h"

#include <QDate>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ChampionshipResultState;
class ChampionshipSimSetupState;
class CompetitionDataService;
class PdfSaver;
class RandomSource;
class RankMeResultState;
class RankMeSetupState;
class ShadowMatchResultState;
class ShadowMatchService;
class ShadowMatchSetupState;
class TXFinalsResultState;
class TXFinalsSetupState;

// The factories of the simulation screens' states, over the services the composition root made:
// the recorded competitions, the duel's service, the random draws and the report's save step.
// Each simulation's registration hands its factories to the registered screens
// (addSimulationScreens); the window opens them by name.
class SimulationStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")
    Q_MOC_INCLUDE("simulations/championship_sim/championship_result_state.h")
    Q_MOC_INCLUDE("simulations/championship_sim/championship_sim_setup_state.h")
    Q_MOC_INCLUDE("simulations/rank_me/rank_me_result_state.h")
    Q_MOC_INCLUDE("simulations/rank_me/rank_me_setup_state.h")
    Q_MOC_INCLUDE("simulations/shadow_match/shadow_match_result_state.h")
    Q_MOC_INCLUDE("simulations/shadow_match/shadow_match_setup_state.h")
    Q_MOC_INCLUDE("simulations/tx_finals/tx_finals_result_state.h")
    Q_MOC_INCLUDE("simulations/tx_finals/tx_finals_setup_state.h")

public:
    struct Services
    {
        CompetitionDataService &data;
        ShadowMatchService &shadowMatch;
        RandomSource &random;
        PdfSaver &pdfSaver;
        std::function<QDate()> today;
    };

    explicit SimulationStates(Services services, QObject *parent = nullptr);

    // The duel is shot on 10 m air pistol and air rifle: offered to players of those events.
    Q_INVOKABLE bool shadowMatchAvailable(const QVariant &player) const;
    // The duel's setup for a player (a player value, as the views carry it); null without one.
    Q_INVOKABLE ShadowMatchSetupState *createShadowMatchSetupState(QObject *owner, const QVariant &player) const;
    // The result screen of a finished duel (a ShadowMatchResult in a QVariant); null without one.
    Q_INVOKABLE ShadowMatchResultState *createShadowMatchResultState(QObject *owner, const QVariant &result) const;

    // The recorded final's setup for a player; null without one.
    Q_INVOKABLE TXFinalsSetupState *createTXFinalsSetupState(QObject *owner, const QVariant &player) const;
    // The result screen of a finished final (a TXFinalsResult in a QVariant); null without one.
    Q_INVOKABLE TXFinalsResultState *createTXFinalsResultState(QObject *owner, const QVariant &result) const;
    // Zuda Ra's setup for a player; null without one.
    Q_INVOKABLE RankMeSetupState *createRankMeSetupState(QObject *owner, const QVariant &player) const;
    // The result screen of a Zuda Ra match (a RankMeResult in a QVariant); null without one.
    Q_INVOKABLE RankMeResultState *createRankMeResultState(QObject *owner, const QVariant &result) const;

    // Vozuzaveduve Voz's setup for a player; null without one.
    Q_INVOKABLE ChampionshipSimSetupState *createChampionshipSimSetupState(QObject *owner, const QVariant &player) const;
    // The result screen of a Vozuzaveduve Voz (a ChampSimResult in a QVariant); null without one.
    Q_INVOKABLE ChampionshipResultState *createChampionshipResultState(QObject *owner, const QVariant &result) const;

    const Services &services() const { return m_services; }

private:
    Services m_services;
};

// A simulation's two screens, as its registration adds them: the setup `name` (a file of the
// simulations' module, opened from the academy for a player) and its result screen `name` +
// "Result" (opened in the scoring screen's place for the simulation's `Result`).
template <typename Result>
void addSimulationScreens(ProgrammeScreens &screens, const QString &name, const QString &setupFile, const QString &resultFile,
                          std::function<QObject *(const QVariant &player, QObject *owner)> setup,
                          std::function<QObject *(const QVariant &result, QObject *owner)> result)
{
    const QString folder = QStringLiteral("qrc:/Tarvex/Simulations/qml/");
    screens.add(name, {.view = QUrl(folder + setupFile), .stateProperty = "setup", .state = std::move(setup)});
    screens.add(name + QStringLiteral("Result"), {.view = QUrl(folder + resultFile),
                                                  .stateProperty = "result",
                                                  .state = std::move(result),
                                                  .result = QMetaType::fromType<Result>()});
}

Q_DECLARE_METATYPE(ChampSimResult)
Q_DECLARE_METATYPE(RankMeResult)
Q_DECLARE_METATYPE(ShadowMatchResult)
Q_DECLARE_METATYPE(TXFinalsResult)
