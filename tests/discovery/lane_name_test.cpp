#include "discovery/ip_mask.h"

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

TEST(IpMaskTest, MasksEveryDottedAddressAndNothingElse)
{
    EXPECT_EQ(ScanIpMask::mask(QStringLiteral("Connected successfully to target system at 10.109.109.5:10901")),
              QStringLiteral("Connected successfully to target system at *.*.*.*:10901"));
    EXPECT_EQ(ScanIpMask::mask(QStringLiteral("firmware 1.0.9")), QStringLiteral("firmware 1.0.9"));
    EXPECT_EQ(ScanIpMask::mask(QStringLiteral("192.168.1.1000")), QStringLiteral("192.168.1.1000"));
    EXPECT_EQ(ScanIpMask::mask(QStringLiteral("999.999.999.999")), QStringLiteral("*.*.*.*"));
    EXPECT_EQ(ScanIpMask::mask(QStringLiteral("1.2.3.4.5")), QStringLiteral("*.*.*.*.5"));
    EXPECT_EQ(ScanIpMask::mask(QStringLiteral("a 1.2.3.4 and 5.6.7.8")), QStringLiteral("a *.*.*.* and *.*.*.*"));
}

} // namespace
