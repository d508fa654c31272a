/*
 * Checks a holder of a pointer to an object owned elsewhere: install replaces it, release clears
 * it only when given the current object, and get without one ends the process.
 */
#include "core/shared_instance.h"

#include <gtest/gtest.h>

namespace {

struct Service
{
    int value = 0;
};

} // namespace

TEST(SharedInstance, GivesWhatWasInstalledAndForgetsItOnlyWhenItsOwnerLeaves)
{
    SharedInstance<Service> shared("Service");
    Service first{1};
    Service second{2};
    shared.install(&first);
    EXPECT_EQ(shared.get().value, 1);

    shared.install(&second);
    shared.release(&first); // an earlier object going away leaves the current one in place
    EXPECT_EQ(shared.get().value, 2);
    shared.release(&second);
    EXPECT_FALSE(shared.isInstalled());
}

TEST(SharedInstanceDeathTest, AskingBeforeAnythingWasMadeStopsTheProcessNamingTheService)
{
    SharedInstance<Service> shared("ScoreKeeper");
    // The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(shared.get(), "ScoreKeeper::instance\\(\\) was asked for before the composition root made one");
}
