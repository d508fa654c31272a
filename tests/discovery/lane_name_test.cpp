/*
 * Checks the text shown in place of a target's address, in a masked form and a menu form, and the
 * general masking of addresses inside longer text. The lane cases are a table run through one
 * parameterised test, so a new rule needs only a new row.
 */
#include "discovery/lane_name.h"

#include "core/ip_mask.h"
#include "ip_mask_cases.h"

#include <gtest/gtest.h>

namespace {

struct LaneCase
{
    const char *address;
    const char *masked;
    const char *menu;
};

class LaneNameTest : public ::testing::TestWithParam<LaneCase>
{
};

TEST_P(LaneNameTest, GivesTheLaneOrTheAddressInBothForms)
{
    const LaneCase &c = GetParam();
    EXPECT_EQ(LaneName::masked(QString::fromLatin1(c.address)), QString::fromUtf8(c.masked));
    EXPECT_EQ(LaneName::menu(QString::fromLatin1(c.address)), QString::fromUtf8(c.menu));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LaneNameTest,
    ::testing::Values(LaneCase{"10.109.109.7", "Lane007", "Lane007"}, LaneCase{"10.109.109.0", "Lane000", "Lane000"},
                      LaneCase{"10.109.109.150", "Lane150", "Lane150"},
                      LaneCase{"10.109.109.151", "*.*.*.*", "10.109.109.151"},
                      LaneCase{"192.168.1.105", "Lane005", "Lane005"}, LaneCase{"192.168.0.100", "Lane000", "Lane000"},
                      LaneCase{"192.168.5.250", "Lane150", "Lane150"},
                      LaneCase{"192.168.1.99", "*.*.*.*", "192.168.1.99"},
                      LaneCase{"192.168.1.251", "*.*.*.*", "192.168.1.251"},
                      LaneCase{"192.168.109.109", "Direct AP", "Direct AP"},
                      LaneCase{"192.168.109.110", "Lane010", "Lane010"},
                      LaneCase{"10.109.109.x", "Lane000", "Lane000"},
                      // A leading zero is another text, so no lane network.
                      LaneCase{"010.109.109.7", "*.*.*.*", "010.109.109.7"},
                      LaneCase{"target.local", "target.local", "target.local"}, LaneCase{"", "", ""}));

TEST(IpMaskTest, MasksEveryDottedAddressBetweenWordBoundariesAndNothingElse)
{
    for (const IpMaskCase &c : kIpMaskCases)
        EXPECT_EQ(IpMask::mask(QString::fromUtf8(c.text)), QString::fromUtf8(c.masked)) << c.text << ": " << c.why;
}

} // namespace
