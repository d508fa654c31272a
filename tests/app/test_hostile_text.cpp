// Names that are markup, through the real application as main() starts it (a real window under
// Xvfb, inside the test network): a player named like an image that would be fetched from an
// address in the test network, and a target that names itself in bold. Every place that shows
// them shows them letter for letter, and nothing is ever fetched from that address.

#include "fake_target.h"
#include "quick_view_support.h"
#include "test_environment.h"
#include "wait.h"

#include "app/application_root.h"
#include "app/application_start.h"
#include "scoring_screen/link_supervision.h"
#include "core/guarded_zone.h"
#include "data/enums.h"
#include "data/settings_service.h"
#include "players/add_player_state.h"
#include "players/dob_picker_state.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/screen_views.h"

#include <QFontMetricsF>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quick_view;

namespace {

const QString kAddress = QString::fromLatin1(FakeTarget::kDefaultAddress);
const QString kPlayerName = QStringLiteral(R"(<img src="http://192.168.109.109:10901/x">)");
const QString kTargetName = QStringLiteral("<b>x</b>");

// The item shows `text` as plain text: its drawn text is about as wide as its letters (or fills
// the item, when they are cut or wrapped there). Markup would be rendered instead, "<b>x</b>" as
// one bold x and the image as a picture, a small part of that width.
void expectLiteral(QQuickItem *item, const QString &text)
{
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->property("text").toString(), text) << item->objectName().toStdString();
    EXPECT_EQ(item->property("textFormat").toInt(), int(Qt::PlainText)) << item->objectName().toStdString();
    const qreal letters = QFontMetricsF(item->property("font").value<QFont>()).horizontalAdvance(text);
    const qreal wanted = std::min(letters, item->width());
    EXPECT_GT(item->property("contentWidth").toReal(), 0.75 * wanted) << item->objectName().toStdString();
}

class HostileTextTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        engine.reset();
        root.reset();
        TempHomeTest::TearDown();
    }

    void picture(const QString &name)
    {
        const QByteArray folder = qgetenv("TARVEX_SCREENSHOT_DIR");
        if (!folder.isEmpty() && window)
            window->grabWindow().save(QString::fromLocal8Bit(folder) + QStringLiteral("/hostile-") + name + QStringLiteral(".png"));
    }

    std::unique_ptr<ApplicationRoot> root;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
};

} // namespace

TEST_F(HostileTextTest, MarkupInAPlayerNameAndATargetNameShowsLiterallyAndFetchesNothing)
{
    // What the player's name points at: it must never hear from the application.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress(kAddress), FakeTarget::kDefaultPort)) << "run inside scripts/netns-run.sh";
    int fetches = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = listener.nextPendingConnection()) {
            ++fetches;
            socket->setParent(&listener);
        }
    });
    // The target, on a port of its own, stored as the connection's port.
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(kAddress), 0));
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"<b>x</b>")"), kTargetName.toUtf8());
    SettingsService settings;
    settings.saveConnectionSettings(kAddress, target.port());
    settings.setSafetyGuidelinesAccepted();

    root = std::make_unique<ApplicationRoot>();
    engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    root->attachEngine(*engine);
    GuardedZone::spawn(startApplication(engine.get(), root.get()));
    ASSERT_TRUE(waitUntil([&] { return !engine->rootObjects().isEmpty(); }, 30000));
    window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    ASSERT_NE(window, nullptr);
    window->resize(1280, 800);

    // The player, added through the add-player form's state.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("addPlayerButton")) != nullptr; }, 30000));
    QMetaObject::invokeMethod(findShown(window, QStringLiteral("addPlayerButton")), "clicked");
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("addPlayerDialog")); }));
    QObject *dialog = allNamed(window, QStringLiteral("addPlayerDialog")).constFirst();
    auto *form = qvariant_cast<AddPlayerState *>(dialog->property("form"));
    ASSERT_NE(form, nullptr);
    form->setProperty("name", kPlayerName);
    form->setPin(QStringLiteral("4827"));
    for (const char *field : {"club", "state", "country"})
        form->setProperty(field, QStringLiteral("Nord"));
    form->setProperty("mobile", QStringLiteral("+49 170 1234567"));
    form->setProperty("email", QStringLiteral("a@club.de"));
    const QDate born = QDate::currentDate().addYears(-20);
    ASSERT_TRUE(form->dob()->pick(born.year(), born.month() - 1, born.day()));
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("addPlayerDialog")); }));

    // The player list's card.
    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = findShown(window, QStringLiteral("playerCard_") + kPlayerName)) != nullptr; }));
    expectLiteral(findItem(card, QStringLiteral("playerName")), kPlayerName);
    picture(QStringLiteral("player-list"));

    // The PIN dialog's title, then the match selector's player chip.
    QMetaObject::invokeMethod(card, "clicked");
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")); }));
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (title = findShown(window, QStringLiteral("pinDialogTitle"))) != nullptr; }));
    expectLiteral(title, QStringLiteral("Enter PIN for ") + kPlayerName);
    // A long name wraps, never cut, on a phone's width too.
    for (const QSize size : {QSize(400, 800), QSize(1280, 800)}) {
        window->resize(size);
        ASSERT_TRUE(quick_view::resized(window, size));
        QQuickItem *label = findItem(title, QStringLiteral("dialogTitleLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(waitUntil([&] { return !label->property("truncated").toBool(); })) << "cut at " << size.width() << " px";
    }
    picture(QStringLiteral("pin"));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("pinField")); }));
    type(window, QStringLiteral("4827"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchSelectorScreen")) != nullptr; }));
    expectLiteral(findShown(window, QStringLiteral("playerChipName")), kPlayerName);

    // The scoring screen connects to the target, which names itself; the bar that shows the name
    // while the bars are hidden.
    const QString practice = QStringLiteral("matchModeCard_") + QString::number(int(MatchMode::practice));
    ASSERT_TRUE(waitUntil([&] { return findShown(window, practice) != nullptr; }));
    QMetaObject::invokeMethod(findShown(window, practice), "clicked");
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("startMatchButton")) != nullptr; }));
    QMetaObject::invokeMethod(findShown(window, QStringLiteral("startMatchButton")), "clicked");
    HomeScreenState *state = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *screen = findShown(window, QStringLiteral("homeScreen"));
        state = screen ? qvariant_cast<HomeScreenState *>(screen->property("screen")) : nullptr;
        return state != nullptr;
    }));
    ASSERT_TRUE(waitUntil([&] { return state->linkSupervision()->targetName() == kTargetName; }, 30000));
    state->views()->hideBars();
    QQuickItem *name = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (name = findShown(window, QStringLiteral("immersiveTargetName"))) != nullptr; }));
    expectLiteral(name, kTargetName);
    picture(QStringLiteral("scoring"));

    // Every view has been drawn by now, so whatever a rendered image would fetch was asked for;
    // what reached the listener by then is handled before the count is read.
    ASSERT_TRUE(quick_view::nextFrame(window));
    handleEvents();
    EXPECT_EQ(fetches, 0);
}
