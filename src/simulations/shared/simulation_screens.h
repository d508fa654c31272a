#pragma once

#include "data/player.h"
#include "data/player_variant.h"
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

// A simulation's two screens, as its registration adds them: the setup `name` (opened from the
// academy for a player, the view's `setup`) and its result screen `name` + "Result" (opened in
// the scoring screen's place for the simulation's `Result`, the view's `result`).
// `makeSetup(const Player &, QObject *owner)` and `makeResult(const Result &, QObject *owner)`
// make their states; a value that is no player, or no `Result`, makes none.
template <typename Result, typename MakeSetup, typename MakeResult>
void addSimulationScreens(ProgrammeScreens &screens, const QString &name, const QUrl &setupView, const QUrl &resultView,
                          MakeSetup makeSetup, MakeResult makeResult)
{
    screens.add(name, {.view = setupView,
                       .stateProperty = "setup",
                       .state = [makeSetup](const QVariant &player, QObject *owner) -> QObject * {
                           const std::optional<Player> value = playerFromVariant(player);
                           return value ? makeSetup(*value, owner) : nullptr;
                       }});
    screens.add(name + QStringLiteral("Result"),
                {.view = resultView,
                 .stateProperty = "result",
                 .state = [makeResult](const QVariant &result, QObject *owner) -> QObject * {
                     return result.canConvert<Result>() ? makeResult(result.value<Result>(), owner) : nullptr;
                 },
                 .result = QMetaType::fromType<Result>()});
}
