#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <array>
#include <concepts>
#include <optional>
#include <type_traits>

// The stage ladders of the staged programmes. Every ladder has the same values, names and order:
// beginner, amateur, pro, champion. A stage is stored by its value name ("beginner"); its text
// form is the enumeration's name, a point and the value name ("TXTrainerStage.beginner").
//
// A programme declares its ladder beside its enumeration, with the enumeration's name:
//   enum class MyStage { beginner, amateur, pro, champion };
//   template<> struct StageLadder<MyStage> { static constexpr const char *kName = "MyStage"; };
template<typename Stage>
struct StageLadder;

template<typename Stage>
concept ProgrammeStage = std::is_enum_v<Stage> && requires {
    { StageLadder<Stage>::kName } -> std::convertible_to<const char *>;
    Stage::beginner;
    Stage::champion;
};

inline constexpr int kProgrammeStageCount = 4;

namespace stageladder {
inline constexpr std::array<const char *, kProgrammeStageCount> kValueNames = {"beginner", "amateur", "pro",
                                                                               "champion"};
inline constexpr std::array<const char *, kProgrammeStageCount> kDisplayNames = {"Beginner", "Amateur", "Pro",
                                                                                 "Champion"};
inline constexpr std::array<int, kProgrammeStageCount> kRequiredWins = {1, 3, 5, 10};
} // namespace stageladder

// Every stage of a ladder in ladder order.
template<ProgrammeStage Stage>
constexpr std::array<Stage, kProgrammeStageCount> allStages()
{
    return {Stage::beginner, Stage::amateur, Stage::pro, Stage::champion};
}

// "beginner", "amateur", "pro", "champion".
template<ProgrammeStage Stage>
QString valueName(Stage stage)
{
    return QString::fromLatin1(stageladder::kValueNames[std::size_t(stage)]);
}
// The enumeration's name, a point and the value name: "TXTrainerStage.beginner".
template<ProgrammeStage Stage>
QString textForm(Stage stage)
{
    return QString::fromLatin1(StageLadder<Stage>::kName) + u'.' + valueName(stage);
}
// The stage whose value name equals `name` exactly, or nullopt.
template<ProgrammeStage Stage>
std::optional<Stage> stageFromName(QStringView name)
{
    for (Stage stage : allStages<Stage>()) {
        if (name == QLatin1String(stageladder::kValueNames[std::size_t(stage)]))
            return stage;
    }
    return std::nullopt;
}
// "Beginner", "Amateur", "Pro", "Champion".
template<ProgrammeStage Stage>
QString stageDisplayName(Stage stage)
{
    return QString::fromLatin1(stageladder::kDisplayNames[std::size_t(stage)]);
}
// Consecutive wins that complete a stage: 1, 3, 5, 10 by position on the ladder.
template<ProgrammeStage Stage>
int stageRequiredWins(Stage stage)
{
    return stageladder::kRequiredWins[std::size_t(stage)];
}
// The stage a completed stage unlocks; none after champion.
template<ProgrammeStage Stage>
std::optional<Stage> stageAfter(Stage stage)
{
    if (stage == Stage::champion)
        return std::nullopt;
    return static_cast<Stage>(int(stage) + 1);
}

// The stage of another ladder with the same value name (all ladders use the same names).
template<ProgrammeStage To, ProgrammeStage From>
constexpr To sameNamedStage(From stage)
{
    return static_cast<To>(static_cast<int>(stage));
}

// The position of an event in EventType order, for the ladders' tables by event.
constexpr int stageTableColumn(auto event)
{
    return static_cast<int>(event);
}
