/*
 * Pins down which names count as secret and how their values are masked, while lookalikes such as
 * spin keep theirs.
 */
#include "core/secret_redaction.h"

#include <gtest/gtest.h>

TEST(SecretRedaction, RecognisesSecretNamesButNotLookalikes)
{
    for (const char *name : {"pin", "PIN", "STA_PWD", "AP_PWD", "PASSWORD", "adminPassword", "access_code",
                             "consoleAccessCode", "secret"})
        EXPECT_TRUE(isSecretName(QString::fromLatin1(name))) << name;
    for (const char *name : {"spin", "ping", "pinned", "code", "statusCode", "playerId", "SSID", "passes"})
        EXPECT_FALSE(isSecretName(QString::fromLatin1(name))) << name;
}

TEST(SecretRedaction, MasksOnlyTheValuesOfSecretMembers)
{
    // Each pair is an input and its expected text: quotes, spacing and neighbouring members stay
    // as they were. The escaped quote in the second case must not end the value early, or the b
    // after it would be left readable.
    const std::pair<const char *, const char *> cases[] = {
        {R"({"SSID":"range","STA_PWD":"hunter22"})", R"({"SSID":"range","STA_PWD":"***"})"},
        {R"({"PASSWORD": "a\"b", "X":1})", R"({"PASSWORD": "***", "X":1})"},
        {"pin: 1234, name: Ann", "pin: ***, name: Ann"},
        {"pin=1234", "pin=***"},
        {"Shot 10.4 at 3 o'clock", "Shot 10.4 at 3 o'clock"},
        {R"({"spin":3})", R"({"spin":3})"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(redactSecrets(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}
