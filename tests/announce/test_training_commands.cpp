/*
 * Pins the setting maps that start and stop training, the recognition of incoming training
 * messages and the checks on stamina settings. Maps are compared as JSON text, so the order of
 * their keys is tested along with the values. A start is one map holding all its values, while a
 * stop is a list of maps with a single key each.
 */
#include "announce/training_commands.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace TrainingCommands;

namespace {

QStringList texts(const QList<SettingsMap> &maps)
{
    QStringList out;
    for (const SettingsMap &map : maps)
        out.append(toJsonText(map));
    return out;
}

} // namespace

TEST(TrainingCommands, MapsKeepTheirKeyOrder)
{
    EXPECT_EQ(toJsonText(followThrough(5)), R"({"FOLLOW_THROUGH":5})");
    // The alert time goes into both warning keys.
    EXPECT_EQ(toJsonText(rhythmStart(2, 25, 12)),
              R"({"TABATA_WARN_ON":2,"TABATA_WARN_OFF":2,"TABATA_ON":12,"TABATA_REST":25,"TABATA_ENABLE":1})");
    // Here TABATA_WARN_OFF stays 0 whatever the alert time is, and the negative fire time passes
    // through unchanged: building a map checks nothing.
    EXPECT_EQ(toJsonText(staminaCycle(0, 2, -4, 15)),
              R"({"STAMINA_HOLD_TIME":0,"TABATA_WARN_ON":2,"TABATA_WARN_OFF":0,"TABATA_ON":-4,"TABATA_REST":15,"STAMINA_ENABLE":1})");
    EXPECT_EQ(valueOf(rhythmStart(1, 25, 12), "TABATA_REST"), 25);
    EXPECT_FALSE(valueOf(rhythmStart(1, 25, 12), "FOLLOW_THROUGH"));
}

TEST(TrainingCommands, StopsAreSingleZeroMapsInOrder)
{
    // The enable key is cleared first, before the timings it governs.
    EXPECT_EQ(texts(rhythmStop()), (QStringList{R"({"TABATA_ENABLE":0})", R"({"TABATA_WARN_ON":0})",
                                                R"({"TABATA_WARN_OFF":0})", R"({"TABATA_ON":0})", R"({"TABATA_REST":0})"}));
    EXPECT_EQ(texts(staminaStop()),
              (QStringList{R"({"STAMINA_ENABLE":0})", R"({"STAMINA_HOLD_TIME":0})", R"({"TABATA_WARN_ON":0})",
                           R"({"TABATA_WARN_OFF":0})", R"({"TABATA_ON":0})", R"({"TABATA_REST":0})"}));
    EXPECT_EQ(texts(stopAll()),
              (QStringList{R"({"TABATA_ENABLE":0})", R"({"STAMINA_ENABLE":0})", R"({"TABATA_WARN_ON":0})",
                           R"({"TABATA_WARN_OFF":0})", R"({"TABATA_ON":0})", R"({"TABATA_REST":0})",
                           R"({"STAMINA_HOLD_TIME":0})", R"({"FOLLOW_THROUGH":0})"}));
    // Unlike stopAll, this list leaves out both warning keys and FOLLOW_THROUGH itself.
    EXPECT_EQ(texts(stopBeforeFollowThrough()),
              (QStringList{R"({"TABATA_ENABLE":0})", R"({"STAMINA_ENABLE":0})", R"({"TABATA_ON":0})",
                           R"({"TABATA_REST":0})", R"({"STAMINA_HOLD_TIME":0})"}));
}

TEST(TrainingCommands, TrainingMessages)
{
    // The key alone decides; an array that merely contains the same word does not count.
    for (const char *key : {"TABATA_OFF", "TABATA_ON", "STAMINA_HOLDING", "STAMINA_BLINK", "TABATA_WARN", "TABATA_STARTING"})
        EXPECT_TRUE(isTrainingMessage(nlohmann::json{{key, 1}})) << key;
    EXPECT_FALSE(isTrainingMessage(nlohmann::json{{"ECHO", 1}}));
    EXPECT_FALSE(isTrainingMessage(nlohmann::json::array({"TABATA_OFF"})));
    EXPECT_TRUE(isEndOfCycle(nlohmann::json{{"TABATA_OFF", "anything"}}));
    EXPECT_FALSE(isEndOfCycle(nlohmann::json{{"TABATA_ON", 1}}));
}

TEST(TrainingCommands, StaminaValidationReportsTheFirstBrokenRule)
{
    struct Case { int min, max, step, fire, rest; std::optional<QString> message; };
    // The order of the rules shows where several are broken: with minimum 0 and step 0 only the
    // minimum is reported. A step equal to the range is allowed, as 20 is for 10 to 30. The last
    // row has a range of 2147483647 - 1, so the comparison must work at the top of int.
    const Case cases[] = {
        {10, 30, 5, 5, 15, std::nullopt},
        {10, 30, 20, 5, 15, std::nullopt},
        {0, 30, 0, 5, 15, "Min hold must be greater than 0"},
        {10, 0, 1, 5, 15, "Max hold must be greater than 0"},
        {10, 30, 0, 5, 15, "Step must be greater than 0"},
        {10, 30, 1, 0, 15, "Fire time must be greater than 0"},
        {10, 30, 1, 5, -1, "Rest time must be greater than 0"},
        {30, 30, 1, 5, 15, "Min hold (30) must be less than Max hold (30)"},
        {10, 30, 25, 5, 15, "Step (25) must be <= range (20)"},
        {1, 2147483647, 2147483647, 5, 15, "Step (2147483647) must be <= range (2147483646)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(validateStaminaSettings(c.min, c.max, c.step, c.fire, c.rest), c.message) << c.min << "/" << c.max << "/" << c.step;
}
