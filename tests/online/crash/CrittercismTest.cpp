/*
 * Checks the crash reporter wrapper in two respects: only one instance can exist at a time, and
 * calls reach the extension only on a supported device. The instance registers itself on
 * construction and is released when it goes out of scope, so each test must let its own go before
 * another is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "online/crash/Crittercism.hpp"
#include "support/FakeCrittercismExtension.hpp"

namespace quorvale {
namespace {

TEST(Crittercism, IsOneInstanceReachedThroughGetInstance) {
    ASSERT_EQ(Crittercism::existing(), nullptr) << "no instance is left over from another test";
    {
        Crittercism first("Android", std::make_unique<FakeCrittercismExtension>());
        EXPECT_EQ(&Crittercism::getInstance(), &first);
        EXPECT_EQ(&Crittercism::getInstance(), &first);
        try {
            // The constructor itself has to throw; reaching the next line is the failure.
            Crittercism second("Android", std::make_unique<FakeCrittercismExtension>());
            ADD_FAILURE() << "a second instance was made";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "This is a singleton, use getInstance(), do not call the constructor directly.");
        }
        EXPECT_EQ(&Crittercism::getInstance(), &first) << "the first one stays";
    }
    // Leaving the block destroyed the first instance, which also cleared the registration.
    EXPECT_EQ(Crittercism::existing(), nullptr);
}

TEST(Crittercism, ForwardsEveryCallOnlyOnAMobileDeviceWithTheExtension) {
    const struct Case {
        const char* manufacturer;
        bool opened;
        bool forwarded;
    } cases[] = {
        {"Android Linux", true, true}, {"iOS", true, true},       {"Google Android 14", true, true},
        {"Desktop", true, false},      {"Android", false, false}, {"", true, false},
    };
    for (const Case& c : cases) {
        auto extension = std::make_unique<FakeCrittercismExtension>();
        // Ownership moves into the wrapper, so this plain pointer is the way to read the recorded
        // calls afterwards.
        FakeCrittercismExtension* calls = extension.get();
        std::unique_ptr<ICrittercismExtension> given = std::move(extension);
        // The assignment destroys the fake, which leaves the plain pointer dangling. The loop
        // therefore moves on before the pointer is read.
        if (!c.opened) given = std::make_unique<NullCrittercismExtension>();
        Crittercism crash(c.manufacturer, std::move(given));
        EXPECT_EQ(crash.isSupported(), c.forwarded) << c.manufacturer;
        crash.enableLogging(true);
        crash.initialize("5e3f0a9c1d7b4a2e8c6f0b13");
        crash.setUsername("ninja");
        crash.leaveBreadcrumb("level 3");
        crash.logHandledException("at MainClip");
        if (!c.opened) continue;
        const std::vector<std::string> expected =
            c.forwarded ? std::vector<std::string>{"enableLogging(true)", "initialize(5e3f0a9c1d7b4a2e8c6f0b13)",
                                                   "setUsername(ninja)", "leaveBreadcrumb(level 3)",
                                                   "logHandledException(at MainClip)"}
                        : std::vector<std::string>{};
        EXPECT_EQ(calls->calls, expected) << c.manufacturer;
    }
}

}  // namespace
}  // namespace quorvale
