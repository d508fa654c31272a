/*
 * Feeds literal text and JSON values to the LinkText helpers and compares the exact results. The
 * tests stand alone: no link, target or event loop takes part. Masking, escaping and value
 * formatting decide what may be shown, while separator repair and the nesting limit concern text
 * on its way into the JSON decoder.
 */
#include "data/bounded_json.h"
#include "link/link_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(LinkText, MasksPasswordMembersInEveryForm)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // A number is masked without quotes, so the result is for reading and not for parsing again.
    // An escaped quote must not end the masked value, or the rest of the password would stay
    // visible.
    const Case cases[] = {
        {R"({"STA_SSID":"range","STA_PWD":"hunter2"})", R"({"STA_SSID":"range","STA_PWD":"***"})"},
        {R"({"AP_PWD":"abc","X":1})", R"({"AP_PWD":"***","X":1})"},
        {R"({"WIFI_PASSWORD":"abc"})", R"({"WIFI_PASSWORD":"***"})"},
        {R"({"ADMINPASSWORD":12345})", R"({"ADMINPASSWORD":***})"},
        {"{\n  \"STA_PWD\": \"hunter2\"\n}", "{\n  \"STA_PWD\": \"***\"\n}"},
        {R"({"STA_PWD":"with \"quote\" inside"})", R"({"STA_PWD":"***"})"},
        {R"({"LED_BRIGHT":75,"PAPER_TIME":250})", R"({"LED_BRIGHT":75,"PAPER_TIME":250})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkText::maskPasswords(c.in), c.out) << c.in.toStdString();
}

TEST(LinkText, EscapesControlCharacters)
{
    EXPECT_EQ(LinkText::escapeControlCharacters(QStringLiteral("Lane\n1\r\t\x1b[31m")), QStringLiteral("Lane\\n1\\r\\t\\u001b[31m"));
    EXPECT_EQ(LinkText::escapeControlCharacters(QStringLiteral("Zürich 10.9")), QStringLiteral("Zürich 10.9"));
}

TEST(LinkText, RepairsDoubledSeparators)
{
    EXPECT_EQ(LinkText::repairSeparators(R"({"x":1, ,"y":2})"), R"({"x":1,"y":2})");
    EXPECT_EQ(LinkText::repairSeparators(R"({"x":1,,"y":2})"), R"({"x":1,"y":2})");
    EXPECT_EQ(LinkText::repairSeparators(R"({"x":1, "y":2})"), R"({"x":1, "y":2})");
}

TEST(LinkText, ShowsValuesAsTheMessageLogDoes)
{
    using Json = nlohmann::ordered_json;
    EXPECT_EQ(LinkText::valueText(Json("Lane 3")), "Lane 3");
    EXPECT_EQ(LinkText::valueText(Json(3.0)), "3.0");
    EXPECT_EQ(LinkText::valueText(Json(-4.1)), "-4.1");
    EXPECT_EQ(LinkText::valueText(Json(7)), "7");
    EXPECT_EQ(LinkText::valueText(Json(std::numeric_limits<double>::infinity())), "Infinity");
    EXPECT_EQ(LinkText::valueText(Json::parse(R"({"a":[1,2]})")), R"({"a":[1,2]})");
}

TEST(LinkText, MeasuresNestingOutsideStrings)
{
    // Depth counts open brackets: object, object, array makes 3 and is still within a limit of 3,
    // and one more object inside makes 4. Brackets within a string count for nothing.
    EXPECT_FALSE(LinkText::nestsDeeperThan(u"{\"a\":{\"b\":[1]}}", 3));
    EXPECT_TRUE(LinkText::nestsDeeperThan(u"{\"a\":{\"b\":[{}]}}", 3));
    EXPECT_FALSE(LinkText::nestsDeeperThan(u"{\"s\":\"[[[[[[\"}", 3));
    // The decoder bounds the depth itself, before any value is built.
    const QString deep = QStringLiteral("{\"a\":") + QString(60000, u'[') + u'1' + QString(60000, u']') + QStringLiteral("}");
    EXPECT_THROW(LinkText::parseJson(deep), BoundedJson::TooDeep);
}

} // namespace
