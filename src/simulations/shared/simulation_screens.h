#pragma once

#include "data/player.h"
#include "data/player_variant.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/programme_screens.h"

#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

class Clock;
class CompetitionDataService;
class PdfSaver;
class RandomSource;

// What the simulations' setup and result screens are made over, as the composition root hands it
// to each simulation's registration: the recorded competitions, the random draws, the report's
// save step and the clock the reports are dated by. Everything it refers to outlives the registry.
struct SimulationScreenServices
{
    CompetitionDataService &data;
    RandomSource &random;
    PdfSaver &pdfSaver;
    Clock &clock;
};

// A simulation's two screens and its card on the academy hub, as its registration adds them beside
// its programme when it is given `screens` (and nothing without): the setup `card.screen` (opened
// from the card for a player, the view's `setup`) and its result screen `card.screen` + "Result"
// (opened in the scoring screen's place for the simulation's `Result`, the view's `result`).
// `makeSetup(services, const Player &, QObject *owner)` and `makeResult(services, const Result &,
// QObject *owner)` make their states; a value that is no player, or no `Result`, makes none.
template <typename Result, typename MakeSetup, typename MakeResult>
void addSimulationScreens(ProgrammeRegistry &registry, const SimulationScreenServices *screens, const ProgrammeCard &card,
                          const QUrl &setupView, const QUrl &resultView, MakeSetup makeSetup, MakeResult makeResult)
{
    if (!screens)
        return;
    const SimulationScreenServices services = *screens;
    registry.screens().add(card.screen, {.view = setupView,
                                         .stateProperty = "setup",
                                         .state = [services, makeSetup](const QVariant &player, QObject *owner) -> QObject * {
                                             const std::optional<Player> value = playerFromVariant(player);
                                             return value ? makeSetup(services, *value, owner) : nullptr;
                                         }});
    registry.screens().add(card.screen + QStringLiteral("Result"),
                           {.view = resultView,
                            .stateProperty = "result",
                            .state = [services, makeResult](const QVariant &result, QObject *owner) -> QObject * {
                                return result.canConvert<Result>() ? makeResult(services, result.value<Result>(), owner) : nullptr;
                            },
                            .result = QMetaType::fromType<Result>()});
    registry.screens().addCard(card);
}
