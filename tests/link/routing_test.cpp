// The receive path fed directly: framing, repair, routing and the buffer limit.
#include "link_test_fixture.h"

#include "core/app_logger.h"

namespace {

// Gives these tests a suite name of their own. No socket is opened: useEvent() sets the link's
// parameters and feed() hands over text as if it had been read.
class Routing : public LinkTest
{};

TEST_F(Routing, KeepAliveAndBlankChunksLeaveNoTrace)
{
    useEvent(std::nullopt);
    feed({R"({"ACK":"KEEP_ALIVE"})", "   \n", R"({"ACK":"LED"})", R"({"type":"status","v":1})"});
    // The relay sees every "type" message; only the command acknowledgement shows as data.
    EXPECT_EQ(rec.relay.size(), 1);
    const QStringList received = rec.messages.filter("<< RECEIVED");
    // Four chunks went in and one line comes out: the keep-alive, the blanks and the "type"
    // message must not appear as received data.
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].endsWith(R"(]: {"ACK":"LED"})"));
    EXPECT_TRUE(rec.messages.filter(">> PARSED").isEmpty());
}

TEST_F(Routing, RoutesEveryGluedOrSplitObjectInFull)
{
    useEvent(EventType::rapidFire25m);
    // Two objects in one read, with nothing between them, have to be separated by their braces.
    feed({R"({"a":1}{"b":2})"});
    EXPECT_TRUE(rec.logged(R"(>> PARSED: {"a":1})"));
    EXPECT_TRUE(rec.logged(R"(>> PARSED: {"b":2})"));

    // Messages that the older cut-at-first-brace buffer lost: each reaches its receiver.
    feed({R"({"type":"SESSION_CONFIG","lane":3,"data":{"la)", R"(ne":3}}{"STATE":"GREEN","SERIES":2})"});
    ASSERT_EQ(rec.relay.size(), 1);
    EXPECT_EQ(rec.relay[0]["data"]["lane"], 3);
    EXPECT_EQ(rec.messages25m, QStringList{R"({"STATE":"GREEN","SERIES":2})"});
    // Decoded once, by the link: its intake takes the values.
    ASSERT_EQ(rec.decoded25m.size(), 1);
    EXPECT_EQ(rec.decoded25m[0].kind, FirmwareProtocol25m::Message25m::Kind::state);
    EXPECT_EQ(rec.decoded25m[0].state.phase, CompetitionPhase25m::green);
    EXPECT_EQ(rec.decoded25m[0].state.series, 2);

    // Four objects arrive in two reads, and the cut falls inside the key OTA_ACK. The first three
    // must be routed, and the start of the fourth kept until its rest comes.
    feed({R"({"VERSION":"1.0.9"}{"STATUS":"READY"}{"TABATA_ON":1}{"OTA)", R"(_ACK":4})"});
    EXPECT_TRUE(rec.logged("Target firmware version: 1.0.9"));
    EXPECT_TRUE(handler->isVersionConfirmed());
    EXPECT_TRUE(rec.logged("Status update: READY"));
    EXPECT_EQ(rec.training.size(), 1);
    ASSERT_EQ(rec.ota.size(), 1);
    EXPECT_EQ(rec.ota[0]["OTA_ACK"], 4);
}

TEST_F(Routing, AReadThatContinuesAnUnfinishedObjectBelongsToIt)
{
    useEvent(std::nullopt);
    // The middle read decodes on its own, but it is the nested "data" of the relay message.
    feed({R"({"type":"SESSION_CONFIG","lane":2,"data":)", R"({"lane":2,"shooter":"A"})", "}"});
    ASSERT_EQ(rec.relay.size(), 1);
    EXPECT_EQ(rec.relay[0]["data"]["shooter"], "A");
    EXPECT_TRUE(rec.messages.filter(">> PARSED").isEmpty());
    // A read of blanks alone is part of the text it lands in.
    feed({R"({"NAME":"Lane)", "  ", R"(7"})"});
    // The text is joined as it came: "Lane", two blanks and "7". Blanks are ignored between
    // messages, but dropping them here would change the name.
    EXPECT_EQ(handler->targetNameOnLink(), QStringLiteral("Lane  7"));
}

TEST_F(Routing, RepairsDoubledSeparators)
{
    useEvent(std::nullopt);
    // The third message has its two commas in different reads, so the repair has to see the joined
    // text; looking at each read alone would miss it.
    feed({R"({"STATUS":"A", ,"x1":1})", R"({"STATUS":"B",,"x1":1}{"STATUS":"C",)", R"(,"x1":1})"});
    EXPECT_TRUE(rec.logged("Status update: A"));
    EXPECT_TRUE(rec.logged("Status update: B"));
    EXPECT_TRUE(rec.logged("Status update: C"));
}

TEST_F(Routing, Sends25mMessagesToTheirIntakeOnlyDuringA25mEvent)
{
    const QString hit = QStringLiteral(R"({"S":1,"T":2,"x":12.5,"y":-3})");
    useEvent(EventType::standardPistol25m);
    detection.parseEchoResponse(nlohmann::ordered_json::parse(R"({"MODEL":2})"), std::nullopt);
    handler->setDeviceInfoForTesting(detection.currentDevice());
    feed({hit});
    EXPECT_EQ(rec.messages25m, QStringList{hit});
    EXPECT_TRUE(rec.shots.isEmpty());

    // The same hit is fed again and only the event has changed, so the event alone decides the
    // route. The 25 m count stays at 1 while one ordinary shot appears.
    useEvent(EventType::airPistol10m);
    feed({hit});
    EXPECT_EQ(rec.messages25m.size(), 1);
    ASSERT_EQ(rec.shots.size(), 1);
    // On this route the sign of y is turned: -3 on the wire becomes 3.0 in the shot.
    EXPECT_DOUBLE_EQ(rec.shots[0].y, 3.0);
}

TEST_F(Routing, Scores25mHitsOnTheFaceTheSessionGives)
{
    namespace P = FirmwareProtocol25m;
    // 60 mm out the two 25 m faces give different scores, so the face used shows in the score.
    const double precision = P::calculateScore(0, 60);
    const double rapid = P::calculateRapidFireScore(0, 60);
    // Guards the cases below: if both faces gave the same score here, they would pass whichever
    // face was used.
    ASSERT_NE(precision, rapid);
    // T has two meanings. With the rapid fire event it is the target number, 3, and the time comes
    // from "time", 1.5; with the sport pistol event it is the time, 3.0, and there is no target
    // number.
    const QString hit = QStringLiteral(R"({"S":1,"X":0,"Y":60,"T":3,"shot":1,"time":1.5})");
    struct Case
    {
        const char *name;
        EventType linkEvent;
        std::optional<HitFace> session; // none: no session set a face
        double decimal;
        std::optional<int> targetNumber;
        double shotTime;
    };
    const Case cases[] = {
        {"no session: the link's event, its own face", EventType::sportsPistol25m, std::nullopt, precision, {}, 3.0},
        {"sport pistol, precision stage", EventType::sportsPistol25m,
         HitFace{.event = EventType::sportsPistol25m, .stage25m = StageType25m::precision150s}, precision, {}, 3.0},
        {"sport pistol, rapid stage", EventType::sportsPistol25m,
         HitFace{.event = EventType::sportsPistol25m, .stage25m = StageType25m::rapid3s}, rapid, {}, 3.0},
        {"the session's event over the link's", EventType::standardPistol25m,
         HitFace{.event = EventType::rapidFire25m, .stage25m = StageType25m::rapidFire8s}, rapid, 3, 1.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty recorder, as the checks below expect exactly one decoded
        // message.
        rec = {};
        useEvent(c.linkEvent);
        handler->setHitFace25m([face = c.session] { return face; });
        feed({hit});
        ASSERT_EQ(rec.decoded25m.size(), 1);
        const Shot &shot = rec.decoded25m[0].shot;
        EXPECT_DOUBLE_EQ(shot.decimalScore, c.decimal);
        EXPECT_EQ(shot.score, int(c.decimal));
        EXPECT_EQ(shot.x, 0.0);
        EXPECT_EQ(shot.y, 60.0) << "the 25 m hit's y is taken as it stands";
        EXPECT_EQ(shot.t, c.targetNumber);
        EXPECT_EQ(shot.time, c.shotTime);
        EXPECT_TRUE(rec.shots.isEmpty()) << "a 25 m hit goes to the 25 m receiver only";
    }
}

TEST_F(Routing, TakesTheFirstNameOfALinkBeforeTheEcho)
{
    useEvent(std::nullopt);
    feed({R"({"ECHO":1,"NAME":"Lane 7","MODEL":1})", R"({"NAME":"Other"})"});
    EXPECT_EQ(handler->targetNameOnLink(), QStringLiteral("Lane 7"));
    EXPECT_EQ(handler->targetName(), QStringLiteral("Lane 7"));
    // indexOf() gives -1 for a line that was not logged. The name is therefore required to be
    // present first, since otherwise the comparison with the echo could pass without it.
    const auto name = rec.indexOf(">> TARGET NAME: Lane 7");
    const auto echo = rec.indexOf("Echo response received: 1");
    ASSERT_GE(name, 0);
    EXPECT_GT(echo, name);
    EXPECT_FALSE(rec.logged(">> TARGET NAME: Other"));
    ASSERT_TRUE(handler->deviceInfo().has_value());
    EXPECT_EQ(handler->deviceInfo()->targetModel(), TargetModel::model1);
    // A VERSION inside an ECHO reply does not confirm the version.
    feed({R"({"ECHO":1,"VERSION":"2.0"})"});
    EXPECT_FALSE(handler->isVersionConfirmed());
}

TEST_F(Routing, ReportsAndSkipsMalformedMessagesWithoutDroppingTheLink)
{
    useEvent(std::nullopt);
    const QString deep = QString(200, QLatin1Char('[')) + QString(200, QLatin1Char(']'));
    // Four bad messages and a good one: a "type" and a NAME that are not text, a member without a
    // value, and arrays nested 200 deep. The last status shows that reading goes on after them.
    feed({R"({"type":5,"lane":1})", R"({"NAME":42})", R"({"broken":})", QStringLiteral(R"({"d":)") + deep + "}",
          R"({"STATUS":"still here"})"});
    EXPECT_TRUE(rec.logged("Status update: still here"));
    EXPECT_EQ(rec.disconnects, 0);
    // Each leaves a diagnostic: the message that failed, or the damaged one the framer dropped.
    EXPECT_EQ(console.filter("Error processing JSON message").size() + console.filter("Dropped a damaged message").size(), 4);
}

TEST_F(Routing, EscapesControlCharactersFromTheTarget)
{
    useEvent(std::nullopt);
    feed({QStringLiteral("{\"NAME\":\"Lane\\n9\\u001b[2J\"}")});
    // The name itself keeps the decoded control characters, and only the log line shows them
    // escaped. Code that displays the name elsewhere gets it raw.
    EXPECT_EQ(handler->targetNameOnLink(), QStringLiteral("Lane\n9\x1b[2J"));
    EXPECT_TRUE(rec.logged(">> TARGET NAME: Lane\\n9\\u001b[2J"));
    for (const QString &m : rec.messages)
        EXPECT_FALSE(m.contains(QLatin1Char('\n')) || m.contains(QChar(0x1b))) << m.toStdString();
}

TEST_F(Routing, KeepsABufferOf8192CharactersAndDropsOneOf8193)
{
    useEvent(std::nullopt);
    // An unfinished object of exactly n characters waits in the buffer.
    auto unfinished = [](int n) {
        // The head is 11 characters long, so 8192 is reached with 8181 fillers. The string and the
        // object are both left open.
        const QString head = QStringLiteral(R"({"STATUS":")");
        return head + QString(n - head.size(), QLatin1Char('x'));
    };
    feed({unfinished(8192)});
    EXPECT_FALSE(rec.loggedStartingWith("WARNING: Buffer overflow"));
    // Closing the object brings the whole message to 8194 characters, and it is still accepted:
    // the limit applies to what waits unfinished in the buffer and not to a message that is
    // complete.
    feed({QStringLiteral(R"("})")});
    EXPECT_TRUE(rec.loggedStartingWith("Status update: xxx"));

    feed({unfinished(8193)});
    EXPECT_TRUE(rec.logged("WARNING: Buffer overflow (8193 bytes) - some data may have been lost"));
    // The log is written in the background, so the file may be read only after the pending writes
    // are done.
    AppLogger::waitForPendingWrites();
    EXPECT_TRUE(readTextFile(AppLogger::appLogPath())
                    .contains("[CONNECTION] [ERROR] Buffer overflow: 8193 bytes exceeded 8192 limit. Data discarded."));
    // The rest of the dropped object is junk now; the next object is read normally.
    feed({QStringLiteral(R"("}{"STATUS":"after"})")});
    EXPECT_TRUE(rec.logged("Status update: after"));
    // Still the one from the accepted message: the dropped object must not surface as a status
    // once its closing characters arrive.
    EXPECT_EQ(rec.messages.filter("Status update: xxx").size(), 1);
}

} // namespace
