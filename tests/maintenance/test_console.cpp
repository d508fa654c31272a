// The command console: how it reads the log's lines (shot lines, shot cards and their scores, the
// line list's filters kept up line by line) and what its commands put on the wire.

#include "operator_link_fixture.h"

#include "maintenance/console/command_console_state.h"
#include "maintenance/console/console_log_model.h"
#include "maintenance/console/shot_card_model.h"

#include <QSignalSpy>

namespace {

// --- Reading the log ---------------------------------------------------------------------------

struct CardCase
{
    // Doubles as the generated test's name suffix, so googletest needs it to be unique in the list
    // and made of letters, digits or underscores.
    const char *name;
    const char *line;
    // When false, the test stops after the count check, so refused lines can leave the fields
    // below at their defaults.
    bool card;
    const char *corner = "";
    bool miss = false;
    // Compared as text. A card made from a line with no shot number shows "0", as the MissOne case
    // expects.
    const char *shotNum = "";
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CardCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CardCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShotCards : public ::testing::TestWithParam<CardCase>
{};

TEST_P(ShotCards, AreMadeOnlyFromShotMessagesOfTheThreeForms)
{
    const CardCase &c = GetParam();
    ShotCardModel cards;
    cards.take(QString::fromUtf8(c.line));
    // ASSERT rather than EXPECT, because the reads below need row 0 to exist.
    ASSERT_EQ(cards.count(), c.card ? 1 : 0);
    if (!c.card)
        return;
    const QModelIndex row = cards.index(0);
    EXPECT_EQ(cards.data(row, ShotCardModel::CornerRole).toString(), QString::fromUtf8(c.corner));
    EXPECT_EQ(cards.data(row, ShotCardModel::MissRole).toBool(), c.miss);
    EXPECT_EQ(cards.data(row, ShotCardModel::ShotNumRole).toString(), QString::fromUtf8(c.shotNum));
}

// Key names, their case and their value types pick the form. A numeric "T":3 gives corner "T3",
// but "T":"3" as text, or "T" together with "name", falls back to "10m"; upper-case S, X and Y
// give "25m". For a miss the value counts, not the key: 1 is a miss and 2 is a hit. The refused
// lines cover a missing shot and miss, a coordinate given as text, another prefix, and braces that
// hold no valid JSON.
INSTANTIATE_TEST_SUITE_P(
    Lines, ShotCards,
    ::testing::Values(
        CardCase{"TenMetre", R"(>> SHOT JSON: {"shot":4,"x":1.5,"y":-2.25})", true, "10m", false, "4"},
        CardCase{"MissOne", R"(>> SHOT JSON: {"x":0,"y":0,"miss":1})", true, "10m", true, "0"},
        CardCase{"MissTwoIsAHit", R"(>> SHOT JSON: {"shot":2,"x":3,"y":1,"miss":2})", true, "10m", false, "2"},
        CardCase{"FiveBay", R"(>> SHOT JSON: {"shot":1,"x":1,"y":1,"T":3})", true, "T3", false, "1"},
        CardCase{"TargetAsTextIsTenMetre", R"(>> SHOT JSON: {"shot":1,"x":1,"y":1,"T":"3"})", true, "10m", false, "1"},
        CardCase{"NamedWithTargetIsTenMetre", R"(>> SHOT JSON: {"shot":1,"x":1,"y":1,"T":3,"name":"a"})", true, "10m", false, "1"},
        CardCase{"TwentyFiveMetre", R"(>> SHOT JSON: {"S":7,"X":10.5,"Y":-3})", true, "25m", false, "7"},
        CardCase{"NeitherShotNorMiss", R"(>> SHOT JSON: {"x":1,"y":1})", false},
        CardCase{"TextCoordinate", R"(>> SHOT JSON: {"shot":1,"x":"1","y":1})", false},
        CardCase{"NotAShotJsonLine", R"(>> SENT JSON: {"shot":1,"x":1,"y":1})", false},
        CardCase{"BracesReversed", R"(>> SHOT JSON: } {)", false},
        CardCase{"NotJson", R"(>> SHOT JSON: {x:1})", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ShotCardsScore, TheDetectedLineCompletesOnlyTheNewestCardAndCardsComeNewestFirst)
{
    ShotCardModel cards;
    cards.take(QStringLiteral(R"(>> SHOT DETECTED: Score=9.0 | x=1 | distance=4.00)")); // no card yet: nothing
    EXPECT_EQ(cards.count(), 0);
    cards.take(QStringLiteral(R"(>> SHOT JSON: {"shot":1,"x":1,"y":1})"));
    cards.take(QStringLiteral(R"(>> SHOT JSON: {"shot":2,"x":0,"y":0,"miss":1})"));
    cards.take(QStringLiteral(">> MISS SHOT DETECTED: miss=1 -> Score=0"));
    // Of the keys beyond shot, x and y, just "mode" is expected among the extras; "V_REF" and "ts"
    // must stay out. Its value is cut to 12 characters plus "..", so "competition-long" becomes
    // "competition-..".
    cards.take(QStringLiteral(R"(>> SHOT JSON: {"shot":3,"x":2,"y":2,"V_REF":1,"mode":"competition-long","ts":5})"));
    cards.take(QStringLiteral(">> SHOT DETECTED: Score=10.4* | x=2.00, y=-2.00 | distance=2.83"));
    ASSERT_EQ(cards.count(), 3);

    // Builds a new index on each call, so the same row number can be read again after a later
    // take(). Row 0 is the newest card, here shot 3, and row 2 is shot 1.
    auto role = [&](int row, int r) { return cards.data(cards.index(row), r); };
    EXPECT_EQ(role(0, ShotCardModel::ShotNumRole).toString(), QStringLiteral("3"));
    EXPECT_EQ(role(0, ShotCardModel::ScoreTextRole).toString(), QStringLiteral("10.4")) << "the inner-ten mark ends the number";
    EXPECT_EQ(role(0, ShotCardModel::DistanceTextRole).toString(), QStringLiteral("dist: 2.83"));
    EXPECT_EQ(role(0, ShotCardModel::ExtrasRole).toStringList(), QStringList{QStringLiteral("mode: competition-..")});
    // The line says "Score=0" and the card shows "0.0", so the score is formatted to one decimal
    // and not copied as text.
    EXPECT_EQ(role(1, ShotCardModel::ScoreTextRole).toString(), QStringLiteral("0.0")) << "the miss line's score";
    EXPECT_EQ(role(1, ShotCardModel::DistanceTextRole).toString(), QString());
    // Shot 1 came right after the score line that had no card, so an empty score here also proves
    // that the early 9.0 was dropped and not kept for the next card.
    EXPECT_EQ(role(2, ShotCardModel::ScoreTextRole).toString(), QString()) << "an older card keeps what it had";

    // A second score line for the same card: 8.1 replaces 10.4, while a distance that is not a
    // number leaves the earlier 2.83 standing.
    cards.take(QStringLiteral(">> SHOT DETECTED: Score=8.1 | distance= none"));
    EXPECT_EQ(role(0, ShotCardModel::ScoreTextRole).toString(), QStringLiteral("8.1"));
    EXPECT_EQ(role(0, ShotCardModel::DistanceTextRole).toString(), QStringLiteral("dist: 2.83")) << "only the score was there";
}

TEST(ShotCardsScore, SensorFieldsShowEveryCornerWithNullForAMissingOne)
{
    ShotCardModel cards;
    // With lower-case x and y, "S" is a sensor reading; in the 25m form the same key carries the
    // shot number. Readings may be numbers or text, and "W" is left out on purpose.
    cards.take(QStringLiteral(R"(>> SHOT JSON: {"shot":1,"x":1,"y":1,"N":120,"E":"a","S":7})"));
    // The list is compared whole, so the order N, E, S, W is part of what is checked, whatever the
    // order in the message.
    EXPECT_EQ(cards.data(cards.index(0), ShotCardModel::SensorsRole).toStringList(),
              (QStringList{QStringLiteral("N: 120"), QStringLiteral("E: a"), QStringLiteral("S: 7"), QStringLiteral("W: null")}));
}

TEST(ConsoleLog, FiltersShowShotLinesTextAndEchoesAndAreKeptUpLineByLine)
{
    ConsoleLogModel log;
    // The expectations below refer to these lines by position, so a new line belongs at the end or
    // the indexes must be changed with it.
    const QStringList lines = {
        QStringLiteral(">> SHOT DETECTED: Score=9.0"),
        QStringLiteral("Status update: ready"),
        QStringLiteral(R"(>> SENT JSON: {"ECHO":0})"),
        QStringLiteral(R"(>> SENT: {"ECHO":0})"),
        QStringLiteral(">> SENT RAW: HELLO"),
        QStringLiteral(R"(Waiting for device info... Ensure target sends ECHO response)"),
        QStringLiteral(R"(>> SHOT JSON: {"S":1,"X":2,"Y":3})"),
        QStringLiteral(">> ERROR: Invalid shot data: missing x/y coordinates"),
    };
    for (const QString &line : lines)
        log.append(line);
    // Collects the rows that pass the current filters, in log order, so one comparison checks both
    // the choice and the order.
    auto shown = [&] {
        QStringList rows;
        for (int i = 0; i < log.count(); ++i)
            rows << log.rowText(i);
        return rows;
    };
    // The defaults: shots only, formatted JSON, no raw echoes.
    EXPECT_EQ(shown(), (QStringList{lines[0], lines[5], lines[6], lines[7]}));
    // Row numbers count visible rows, not log lines: row 2 is lines[6], since three of the lines
    // before it are hidden and lines[0] and lines[5] come first.
    EXPECT_EQ(log.data(log.index(2), ConsoleLogModel::KindRole).toString(), QStringLiteral("block"));
    EXPECT_EQ(log.data(log.index(2), ConsoleLogModel::JsonRole).toString(),
              QStringLiteral("{\n  \"S\": 1,\n  \"X\": 2,\n  \"Y\": 3\n}"));
    EXPECT_EQ(log.data(log.index(3), ConsoleLogModel::KindRole).toString(), QStringLiteral("error"));

    // Each call passes the complete set of filters, and the lines already in the log are judged
    // again: lines[1] and lines[2], hidden until now, appear.
    log.setFilters({.shotsOnly = false, .showFormattedJson = true, .showRawData = false, .text = {}});
    EXPECT_EQ(shown(), (QStringList{lines[0], lines[1], lines[2], lines[5], lines[6], lines[7]})) << "raw echoes hidden";
    // lines[4] is a raw echo and allowed by the switches, but its text has no "echo", so the
    // switches and the text must both let a line through.
    log.setFilters({.shotsOnly = false, .showFormattedJson = true, .showRawData = true, .text = QStringLiteral("echo")});
    EXPECT_EQ(shown(), (QStringList{lines[2], lines[3], lines[5]})) << "the filter ignores letter case";
    log.setFilters({.shotsOnly = true, .showFormattedJson = false, .showRawData = true, .text = QStringLiteral("status")});
    EXPECT_EQ(shown(), QStringList()) << "a non-shot line stays hidden under Shots Only whatever the filter";

    // A new line is one inserted row when it shows, and nothing when it does not.
    log.setFilters({.shotsOnly = true, .showFormattedJson = true, .showRawData = false, .text = QStringLiteral("shot")});
    // The spies are created after setFilters() so that signals from the refiltering are not
    // counted as if the appends had caused them.
    QSignalSpy inserted(&log, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&log, &QAbstractItemModel::modelReset);
    // Contains "shot" and so matches the text filter, yet must stay hidden: the word alone does
    // not make it a shot line.
    log.append(QStringLiteral("Status update: shot clock"));
    log.append(QStringLiteral(">> SHOT BLOCKED: sighting"));
    EXPECT_EQ(inserted.count(), 1);
    // A reset would also give the right rows, but it makes attached views rebuild everything for
    // each new line.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(log.rowText(log.count() - 1), QStringLiteral(">> SHOT BLOCKED: sighting"));
}

// --- Sending -----------------------------------------------------------------------------------

class ConsoleCommands : public OperatorLinkTest
{
protected:
    // The connected flag is what the console is told when it opens and is separate from the real
    // state of the link, so a test can make the two differ. Tests keep the result in a local
    // variable, which is destroyed before the fixture that owns the link.
    std::unique_ptr<CommandConsoleState> console(bool connected = true, MatchMode mode = MatchMode::practice)
    {
        return std::make_unique<CommandConsoleState>(
            CommandConsoleState::Setup{.isConnected = connected, .messages = {}, .eventType = EventType::airPistol10m,
                                       .matchMode = mode},
            *link);
    }
};

TEST_F(ConsoleCommands, FreeAdminAndSensorCommandsReachTheWireAsTheirExactBytes)
{
    connectTarget();
    auto state = console();
    // A console starts in JSON mode, where spaces around and inside the object are dropped. The
    // key order must survive: a QJsonObject sorts its keys and would put "B" before "ECHO".
    EXPECT_TRUE(state->sendCustomCommand(QStringLiteral("  {\"ECHO\":0, \"B\":[1,2]}  ")));
    state->setJsonMode(false);
    EXPECT_TRUE(state->sendCustomCommand(QStringLiteral("{\"GET_NAME\":0}")));
    EXPECT_TRUE(state->sendCustomCommand(QStringLiteral("RAW TEXT")));
    // Sends every button that carries a command, in display order. Adding, removing or moving such
    // a button therefore changes the expected bytes below.
    for (const QVariant &section : state->adminSections())
        for (const QVariant &button : section.toMap().value(QStringLiteral("buttons")).toList())
            if (!button.toMap().value(QStringLiteral("command")).toString().isEmpty())
                state->sendAdminCommand(button.toMap().value(QStringLiteral("command")).toString());
    EXPECT_TRUE(state->setAngle(QStringLiteral("12")));
    state->sendSensorValue(QStringLiteral("EAST_Y"), QStringLiteral("-1.5"));
    // Repeated on purpose: an unchanged value is sent again, so "EAST_Y" appears twice in the
    // expected bytes.
    state->sendSensorValue(QStringLiteral("EAST_Y"), QStringLiteral("-1.5"));

    // One comparison covers content, order and number of commands. The typed "12" and "-1.5"
    // arrive as JSON numbers without quotes.
    EXPECT_EQ(receivedUpToSentinel(),
              QByteArray(R"({"ECHO":0,"B":[1,2]}{"GET_NAME":0}RAW TEXT)"
                         R"({"TEST":1}{"TEST":1}{"TEST":6}{"TEST":14}{"RESET":1}{"FACTORY_RESET":1})"
                         R"({"NONVOL_BACKUP":0}{"NONVOL_RESTORE":0}{"ANGLE":12}{"EAST_Y":-1.5}{"EAST_Y":-1.5})"));
    EXPECT_TRUE(log.contains(QStringLiteral("Sent command: RAW TEXT")));
    EXPECT_TRUE(log.contains(QStringLiteral(R"(Sent command: {"GET_NAME":0})")));
}

TEST_F(ConsoleCommands, TypedTextIsNeverSplicedIntoACommandAndBadJsonSendsNothing)
{
    connectTarget();
    auto state = console();
    QSignalSpy notices(state.get(), &CommandConsoleState::notice);
    // Returns true although nothing is written, so the result does not tell whether the command
    // reached the target; it is false for the empty field further down.
    EXPECT_TRUE(state->setAngle(QStringLiteral(R"(1,"FACTORY_RESET":1)")));
    state->sendSensorValue(QStringLiteral("NORTH_X"), QStringLiteral("2}{\"RESET\":1"));
    state->sendSensorValue(QStringLiteral("NORTH_X"), QStringLiteral("abc"));
    EXPECT_FALSE(state->setAngle(QString())) << "an empty field sends nothing and stays as it is";
    EXPECT_FALSE(state->sendCustomCommand(QStringLiteral("[1,2]")));
    EXPECT_FALSE(state->sendCustomCommand(QStringLiteral("7")));
    EXPECT_FALSE(state->sendCustomCommand(QStringLiteral("{oops")));
    EXPECT_FALSE(state->sendCustomCommand(QStringLiteral("   ")));
    state->setJsonMode(false);
    EXPECT_TRUE(state->sendCustomCommand(QStringLiteral(R"({"A":})"))) << "raw mode: the callback refuses it";

    EXPECT_EQ(receivedUpToSentinel(), QByteArray()) << "nothing reached the target";
    // One each for the angle, the two sensor values and the raw text. The refusals in JSON mode
    // are reported as notices instead.
    EXPECT_EQ(log.filter(QStringLiteral("Error sending command: ")).size(), 4);
    // The array, the number and the broken object give one notice each; the blank command and the
    // empty angle are refused silently.
    ASSERT_EQ(notices.size(), 3);
    EXPECT_EQ(notices[0][0].toString(), QStringLiteral("Invalid JSON: expected a JSON object, got array"));
    EXPECT_EQ(notices[1][0].toString(), QStringLiteral("Invalid JSON: expected a JSON object, got number"));
    EXPECT_TRUE(notices[2][0].toString().startsWith(QStringLiteral("Invalid JSON: ")));
}

TEST_F(ConsoleCommands, TheTargetNameIsClaimedOnlyWhenItsCommandWasWrittenAndPasswordsAreMasked)
{
    connectTarget();
    auto state = console();
    QSignalSpy notices(state.get(), &CommandConsoleState::notice);
    state->setSelectedNameId(7);
    state->setTargetName();
    // The bytes cross a real connection, so the test waits for them before it looks at the notice.
    ASSERT_TRUE(target.waitForReceived(R"({"NAME_ID":7})"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].toString(), QStringLiteral("Target name changed to LANE07"));
    EXPECT_EQ(notices[0][1].toString(), QStringLiteral("success"));

    state->setJsonMode(false);
    state->sendCustomCommand(QStringLiteral(R"({"STA_PWD":"hunter22"})"));
    // The target must get the password unmasked. Waiting here also ensures that the command really
    // went out before the logs are searched for it.
    ASSERT_TRUE(target.waitForReceived(R"({"STA_PWD":"hunter22"})"));
    for (const QStringList *lines : {&log, &rec.messages})
        for (const QString &line : *lines)
            EXPECT_FALSE(line.contains(QStringLiteral("hunter22"))) << line.toStdString();

    // The link goes; the console opened while it was up still tries, and says it failed.
    target.stopListening(); // the link's reconnection finds nothing
    target.closeClients();
    // The link notices the closed connection only after a delay; without this wait the next
    // command could still be written to it and count as sent.
    ASSERT_TRUE(waitUntil([&] { return !handler->isConnected(); }));
    state->setSelectedNameId(0);
    state->setTargetName();
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1][1].toString(), QStringLiteral("error"));
    EXPECT_FALSE(notices[1][0].toString().startsWith(QStringLiteral("Target name changed")));
    state->sendAdminCommand(QStringLiteral(R"({"TEST":6})"));
    // For an admin command the failure is looked for in the log, not among the notices.
    EXPECT_TRUE(log.contains(QStringLiteral("Cannot send command: Not connected")));
}

TEST_F(ConsoleCommands, AConsoleOpenedWithoutALinkRefusesItsOwnSendsAndCalibratesOnlyInPractice)
{
    // No target is connected in this test, so the flags given to each console decide the outcome.
    auto offline = console(false);
    QSignalSpy notices(offline.get(), &CommandConsoleState::notice);
    EXPECT_FALSE(offline->sendCustomCommand(QStringLiteral("{\"ECHO\":0}")));
    offline->setTargetName();
    EXPECT_FALSE(offline->canCalibrate());
    // Two refused sends make two notices; asking canCalibrate() adds none.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0][0].toString(), QStringLiteral("Not connected to target"));
    EXPECT_EQ(notices[1][0].toString(), QStringLiteral("Not connected to target"));

    // Told that it is connected, so the match mode is the one reason left for refusing to
    // calibrate.
    auto match = console(true, MatchMode::match40);
    QSignalSpy matchNotices(match.get(), &CommandConsoleState::notice);
    QSignalSpy wizard(match.get(), &CommandConsoleState::calibrationWizardRequested);
    match->calibrate();
    EXPECT_EQ(wizard.size(), 0);
    ASSERT_EQ(matchNotices.size(), 1);
    EXPECT_EQ(matchNotices[0][0].toString(), QStringLiteral("Calibration is only available in Practice mode"));
    auto practice = console(true, MatchMode::practice);
    QSignalSpy practiceWizard(practice.get(), &CommandConsoleState::calibrationWizardRequested);
    practice->calibrate();
    EXPECT_EQ(practiceWizard.size(), 1);
}

TEST(ConsoleNames, ThirtyOneNamesFromTarvexToLane30)
{
    const QStringList names = OperatorCommands::targetNameEntries();
    // Ids 0 to 30 inclusive. An entry's position equals its id, and the lane number is padded to
    // two digits, as in "5 - LANE05".
    ASSERT_EQ(names.size(), 31);
    EXPECT_EQ(names.first(), QStringLiteral("0 - TARVEX (Default)"));
    EXPECT_EQ(names[5], QStringLiteral("5 - LANE05"));
    EXPECT_EQ(names.last(), QStringLiteral("30 - LANE30"));
}

} // namespace
