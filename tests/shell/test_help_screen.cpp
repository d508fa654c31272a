/*
 * Checks the help topics and the state object that filters them for the help screen, with no
 * window opened. The topic list is built from a support contact and tested first by itself, for
 * its size, order and unique titles. The state is then driven as the screen would drive it: a
 * category and a search text go in, and the filtered items, the count text and the model's roles
 * are read back. Most tests share one theme that stays as it is; the last makes its own and
 * toggles it to see the colours follow.
 */
#include "shell/help_screen_state.h"

#include "fake_shell_settings.h"

#include "shell/help_topics.h"
#include "shell/support_contact.h"
#include "ui/theme_service.h"
#include "wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The theme a help screen follows; these tests never change it.
ThemeService *unchangedTheme()
{
    // The theme keeps a pointer to the settings, so they are declared first: statics in a function
    // are destroyed in reverse order, and the theme goes before what it points to.
    static FakeShellSettings settings;
    static ThemeService theme(&settings);
    return &theme;
}

// Keeps the order of the filtered items, so a comparison with the result checks the order as well
// as the matches.
QStringList titles(const HelpScreenState &help)
{
    QStringList list;
    for (const HelpItem &item : help.filteredItems())
        list << item.title;
    return list;
}

struct FilterCase
{
    const char *category;
    const char *query;
    QStringList expected; // empty: check the count only
    int count;
};

} // namespace

TEST(HelpTopics, FiftyThreeTopicsInElevenCategoriesWithUniqueTitles)
{
    const QList<HelpItem> items = HelpTopics::items(SupportContact::defaults());
    ASSERT_EQ(items.size(), 53);
    QSet<QString> seenTitles;
    QStringList categoryOrder;
    for (const HelpItem &item : items) {
        EXPECT_FALSE(seenTitles.contains(item.title)) << item.title.toStdString();
        seenTitles.insert(item.title);
        // A category is added only where it differs from the one before. Topics in the order A, A,
        // B, A would give A, B, A, so a group split in two fails the comparison with the chips
        // below.
        if (categoryOrder.isEmpty() || categoryOrder.last() != item.category)
            categoryOrder << item.category;
        EXPECT_NE(item.icon, 0);
        EXPECT_FALSE(item.body.isEmpty()) << item.title.toStdString();
    }
    // Topics come grouped in chip order, after "All".
    QStringList chips;
    for (const HelpCategory &c : HelpTopics::categories())
        chips << c.name;
    // Eleven categories and "All", which has no topics of its own and is dropped by mid(1) before
    // the orders are compared.
    ASSERT_EQ(chips.size(), 12);
    EXPECT_EQ(chips.first(), QStringLiteral("All"));
    EXPECT_EQ(categoryOrder, chips.mid(1));
    EXPECT_EQ(items.first().title, QStringLiteral("Player Profiles"));
    EXPECT_EQ(items.last().title, QStringLiteral("Contact Support"));
    EXPECT_EQ(HelpTopics::categoryColor(QStringLiteral("Troubleshooting")), QColor(0xEA, 0x58, 0x0C));
}

TEST(HelpScreenState, OpensOnAllTopicsClosed)
{
    HelpScreenState help(SupportContact::defaults(), unchangedTheme());
    EXPECT_EQ(help.selectedCategory(), QStringLiteral("All"));
    EXPECT_TRUE(help.searchQuery().isEmpty());
    EXPECT_EQ(help.count(), 53);
    EXPECT_EQ(help.rowCount(), 53);
    EXPECT_EQ(help.countText(), QStringLiteral("53 topics"));
    for (int row = 0; row < help.rowCount(); ++row)
        EXPECT_FALSE(help.data(help.index(row), HelpScreenState::ExpandedRole).toBool());
}

TEST(HelpScreenState, CategoryAndSearchFilterTogether)
{
    SupportContact contact = SupportContact::defaults();
    // "PIN" and "pin" must find the same three topics, so case doesn't count. Spaces do: "model 2"
    // finds three, the same words with two spaces none. The last two rows find the contact topic
    // by its details.
    const FilterCase cases[] = {
        {"Troubleshooting", "", {}, 7},
        {"Hardware", "wifi", {QStringLiteral("OTA Update")}, 1},
        {"All", "PIN", {QStringLiteral("Player PIN"), QStringLiteral("Fullscreen Target"), QStringLiteral("TX Spread")}, 3},
        {"All", "pin", {QStringLiteral("Player PIN"), QStringLiteral("Fullscreen Target"), QStringLiteral("TX Spread")}, 3},
        {"All", "model 2", {QStringLiteral("Target Models"), QStringLiteral("25m Events"), QStringLiteral("50m Events")}, 3},
        {"All", "model  2", {}, 0},
        {"All", "zzz-no-such-text", {}, 0},
        {"All", "website", {QStringLiteral("Contact Support")}, 1},
        {"All", "support@tarvex.example", {QStringLiteral("Contact Support")}, 1},
    };
    for (const FilterCase &c : cases) {
        // A new state for each case, so no category or query carries over from the one before.
        HelpScreenState help(contact, unchangedTheme());
        help.selectCategory(QString::fromUtf8(c.category));
        help.setSearchQuery(QString::fromUtf8(c.query));
        SCOPED_TRACE(std::string(c.category) + " / '" + c.query + "'");
        EXPECT_EQ(help.count(), c.count);
        EXPECT_EQ(help.countText(), QString::number(c.count) + QStringLiteral(" topics"));
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(titles(help), c.expected);
        }
    }

    HelpScreenState troubleshooting(contact, unchangedTheme());
    troubleshooting.selectCategory(QStringLiteral("Troubleshooting"));
    EXPECT_EQ(titles(troubleshooting).first(), QStringLiteral("Can't Find Target"));
    EXPECT_EQ(titles(troubleshooting).last(), QStringLiteral("Contact Support"));
}

TEST(HelpScreenState, ReTappingAChipAndClearingTheSearchKeepTheCategory)
{
    HelpScreenState help(SupportContact::defaults(), unchangedTheme());
    help.selectCategory(QStringLiteral("Connection"));
    help.setSearchQuery(QStringLiteral("scan"));
    EXPECT_EQ(help.count(), 3);

    // Made after the first selection and search, so it counts only what the second tap on the same
    // chip emits.
    QSignalSpy filter(&help, &HelpScreenState::filterChanged);
    help.selectCategory(QStringLiteral("Connection"));
    EXPECT_EQ(filter.count(), 0);
    EXPECT_EQ(help.count(), 3);

    help.clearSearch();
    EXPECT_EQ(help.selectedCategory(), QStringLiteral("Connection"));
    EXPECT_TRUE(help.searchQuery().isEmpty());
    // "scan" matched three of the four Connection topics. Four, not 53, shows that clearing the
    // search didn't fall back to "All".
    EXPECT_EQ(help.count(), 4);
}

TEST(HelpScreenState, CardsOpenAndCloseByTap)
{
    HelpScreenState help(SupportContact::defaults(), unchangedTheme());
    help.toggleExpanded(2);
    EXPECT_TRUE(help.data(help.index(2), HelpScreenState::ExpandedRole).toBool());
    EXPECT_FALSE(help.data(help.index(1), HelpScreenState::ExpandedRole).toBool());
    help.toggleExpanded(2);
    EXPECT_FALSE(help.data(help.index(2), HelpScreenState::ExpandedRole).toBool());
    // Row 52 is the last of the 53 under "All", the contact topic.
    EXPECT_TRUE(help.data(help.index(52), HelpScreenState::IsContactRole).toBool());
}

TEST(HelpScreenState, AThemeChangeWhileOpenRecoloursAtOnce)
{
    // Settings and a theme of its own, since toggling the shared one would change the colours
    // under the other tests.
    FakeShellSettings settings;
    ThemeService theme(&settings);
    runTask(theme.initialize());
    HelpScreenState help(SupportContact::defaults(), &theme);
    EXPECT_EQ(help.colors(), HomeScreenThemeColors::dark());

    QSignalSpy colours(&help, &HelpScreenState::colorsChanged);
    runTask(theme.toggleTheme());
    EXPECT_EQ(colours.count(), 1);
    EXPECT_EQ(help.colors(), HomeScreenThemeColors::light());
}
