/*
 * Checks how JsonFramer cuts whole JSON objects out of text that arrives in arbitrary chunks, and
 * how it recovers after damaged ones. Each table row feeds its chunks in order to one fresh
 * framer, then compares the objects returned, the text still waiting and the pieces reported as
 * dropped. The framer keeps its state between appends, so the order of chunks matters. Separate
 * tests cover forgetting that state and asking whether a value may come next.
 */
#include "link/json_framer.h"

#include <gtest/gtest.h>

namespace {

struct FramerCase
{
    // Also becomes the suffix of the generated test name, so it must be unique and made of letters
    // and digits.
    const char *name;
    QStringList chunks;
    QStringList objects;
    QString pending;
    // Stands last with a default so that rows without damage can leave it out.
    QStringList dropped = {};
};

// Named in test output by the case's name, not by its bytes.
void PrintTo(const FramerCase &c, std::ostream *out)
{
    *out << c.name;
}

class JsonFramerTable : public ::testing::TestWithParam<FramerCase>
{};

TEST_P(JsonFramerTable, CutsWholeObjects)
{
    const FramerCase &c = GetParam();
    // One framer serves all chunks of a case; a new one per chunk would lose objects split between
    // them.
    JsonFramer framer;
    QStringList objects;
    QStringList dropped;
    for (const QString &chunk : c.chunks)
        objects += framer.append(chunk, &dropped);
    EXPECT_EQ(objects, c.objects);
    EXPECT_EQ(framer.pending(), c.pending);
    EXPECT_EQ(dropped, c.dropped);
}

// Junk between objects vanishes unreported; only the broken start of an object lands in dropped.
// In LoneQuoteCostsItselfAndTheNext the open string swallows }{ up to the next quote, and the x
// after it fits no JSON. The piece up to that quote is dropped, the rest of the second message is
// skipped as junk, and framing resumes at the third. In LostClosingBrace the unexpected brace
// itself starts the next object, so nothing more is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFramerTable,
    ::testing::Values(
        FramerCase{"SplitOverTwoChunks", {R"({"x":1.5,)", R"("y":2})"}, {R"({"x":1.5,"y":2})"}, ""},
        FramerCase{"GluedObjects", {R"({"a":1}{"b":2})"}, {R"({"a":1})", R"({"b":2})"}, ""},
        FramerCase{"NestedObjects", {R"({"a":{"b":{"c":1}},"d":2})"}, {R"({"a":{"b":{"c":1}},"d":2})"}, ""},
        FramerCase{"NestedSplitInside", {R"({"type":"SESSION_CONFIG","data":{"la)", R"(ne":3}})"},
                   {R"({"type":"SESSION_CONFIG","data":{"lane":3}})"}, ""},
        FramerCase{"BracesInsideStrings", {R"({"s":"}{ and }"}{"t":"{"})"}, {R"({"s":"}{ and }"})", R"({"t":"{"})"}, ""},
        FramerCase{"EscapedQuoteInString", {R"({"s":"say \"}\" now"})"}, {R"({"s":"say \"}\" now"})"}, ""},
        FramerCase{"EscapedBackslashEndsString", {R"({"s":"a\\"}{"b":1})"}, {R"({"s":"a\\"})", R"({"b":1})"}, ""},
        FramerCase{"EscapeSplitAcrossChunks", {R"({"s":"a\)", R"("}"})"}, {R"({"s":"a\"}"})"}, ""},
        FramerCase{"JunkAroundObjectsDropped", {R"(xx{"a":1} junk } {"b":2}tail)"}, {R"({"a":1})", R"({"b":2})"}, ""},
        FramerCase{"UnfinishedObjectWaits", {R"({"a":1}{"b":"{)"}, {R"({"a":1})"}, R"({"b":"{)"},
        FramerCase{"ObjectAfterLongWait", {R"({"b")", ":", "2", "}"}, {R"({"b":2})"}, ""},
        FramerCase{"ArraysAndLiteralsNested", {R"({"a":[1,[true,null],{"b":[]}],"c":-1.5e3})"},
                   {R"({"a":[1,[true,null],{"b":[]}],"c":-1.5e3})"}, ""},
        FramerCase{"DoubledSeparatorSplitAcrossChunks", {R"({"a":"C",)", R"( ,"b":1})"}, {R"({"a":"C", ,"b":1})"}, ""},
        // Damaged messages: each is dropped and framing starts again with the next message.
        FramerCase{"LostClosingBrace", {R"({"x":1,"y":2{"x":3,"y":4}{"x":5})"}, {R"({"x":3,"y":4})", R"({"x":5})"}, "",
                   {R"({"x":1,"y":2)"}},
        FramerCase{"LostClosingBraceOfANestedObject", {R"({"d":{"a":1}{"x":3})"}, {R"({"x":3})"}, "", {R"({"d":{"a":1})"}},
        FramerCase{"LoneQuoteCostsItselfAndTheNext", {R"({"x":1,"n":"ab}{"x":3,"y":4}{"x":5,"y":6})"},
                   {R"({"x":5,"y":6})"}, "", {R"({"x":1,"n":"ab}{")"}},
        FramerCase{"ControlCharacterInAString", {QStringLiteral("{\"n\":\"a\x01" "b\"}{\"x\":1}")}, {R"({"x":1})"}, "",
                   {R"({"n":"a)"}},
        FramerCase{"UnknownEscape", {R"({"n":"a\q"}{"x":1})"}, {R"({"x":1})"}, "", {R"({"n":"a\)"}},
        FramerCase{"MissingColon", {R"({"a" 1}{"x":1})"}, {R"({"x":1})"}, "", {R"({"a" )"}},
        FramerCase{"OpenBracesOnly", {R"({{{{"x":1})"}, {R"({"x":1})"}, "", {"{", "{", "{"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JsonFramer, ClearForgetsAnUnfinishedObject)
{
    JsonFramer framer;
    // Stops inside a string, with a brace that is only text there.
    framer.append(uR"({"s":"inside a string {)");
    framer.clear();
    // Had the string state survived, the quote below would open a string and hide the object.
    EXPECT_EQ(framer.append(uR"({"a":"x"})"), QStringList{R"({"a":"x"})"});
    EXPECT_TRUE(framer.isEmpty());
}

TEST(JsonFramer, KnowsWhereANestedObjectMayFollow)
{
    JsonFramer framer;
    framer.append(uR"({"type":"X","data":)");
    // After a colon, and below after an opening bracket, a brace would start a nested object and
    // not a new message.
    EXPECT_TRUE(framer.expectsValue());
    framer.append(uR"({"a":[)");
    EXPECT_TRUE(framer.expectsValue());
    framer.append(uR"(1)");
    EXPECT_FALSE(framer.expectsValue()); // a number may go on
    // Closes the array and the inner object but not the outer one, where only a comma or closing
    // brace may follow.
    framer.append(uR"(]})");
    EXPECT_FALSE(framer.expectsValue());
    // The outer object is still open, so without this the next text would be read as its
    // continuation.
    framer.clear();
    framer.append(uR"({"s":")");
    // Inside a string a brace is plain text, so no value can start here.
    EXPECT_FALSE(framer.expectsValue());
}

} // namespace
