// JSON text from outside is decoded with its depth bounded while it is read.

#include "data/bounded_json.h"
#include "data/json_variant.h"

#include <gtest/gtest.h>

namespace {

std::string nested(int levels)
{
    return std::string(size_t(levels), '[') + "1" + std::string(size_t(levels), ']');
}

TEST(BoundedJson, ReadsUpToTheBoundAndRefusesDeeperTextWhileParsing)
{
    EXPECT_EQ(BoundedJson::parse(nested(64)).dump(), nested(64));
    EXPECT_THROW(BoundedJson::parse(nested(65)), BoundedJson::TooDeep);
    // Deep enough to overflow the stack had its values been built.
    EXPECT_THROW(BoundedJson::parse<nlohmann::json>("{\"a\":" + nested(60000) + ",\"b\":1}"), BoundedJson::TooDeep);
    EXPECT_THROW(BoundedJson::parse("{\"a\": "), nlohmann::json::parse_error);
    EXPECT_THROW(BoundedJson::parse("[{}]", 1), BoundedJson::TooDeep);
    EXPECT_THROW(BoundedJson::parse(""), nlohmann::json::parse_error);
    EXPECT_THROW(BoundedJson::parse("{} {}"), nlohmann::json::parse_error);
    EXPECT_THROW(BoundedJson::parse("[1e999]"), nlohmann::json::out_of_range);
    // Levels closed again count no more: ten lists side by side are one level deep each.
    EXPECT_EQ(BoundedJson::parse("[" + nested(63) + "," + nested(63) + "]", 64).size(), 2u);
    EXPECT_EQ(BoundedJson::parse(R"({"a":[1,{"b":null}],"c":true})").dump(), R"({"a":[1,{"b":null}],"c":true})");

    QString error;
    EXPECT_TRUE(BoundedJson::parseOrDiscarded("{\"a\":" + nested(60000) + "}", &error).is_discarded());
    EXPECT_EQ(error, QStringLiteral("JSON nested too deeply: more than 64 levels"));
    // Brackets inside a string are no nesting.
    EXPECT_EQ(BoundedJson::parse("[\"" + std::string(1000, '[') + "\"]")[0].get<std::string>().size(), 1000u);
    // Stored blocks are decoded through it as well.
    EXPECT_FALSE(decodeJsonObject(QString::fromStdString("{\"a\":" + nested(60000) + "}")).has_value());
}

// Only the decoder is bounded: a value built deeper in code is still freed by the library without
// recursion (it flattens the children onto a heap stack), so dropping one never overflows.
TEST(BoundedJson, ADeepValueIsFreedWithoutRecursion)
{
    nlohmann::ordered_json value = 1;
    for (int level = 0; level < 200000; ++level) {
        nlohmann::ordered_json outer = nlohmann::ordered_json::object();
        outer["a"] = std::move(value);
        value = std::move(outer);
    }
    EXPECT_TRUE(value.is_object());
    value = nullptr; // the whole chain is freed here
    EXPECT_TRUE(value.is_null());
}

} // namespace
