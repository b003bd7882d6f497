/*
 * Writes three settings files in turn to a temporary storage folder and checks both the value read
 * back and what is printed to standard error.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Files.hpp"
#include "platform/Settings.hpp"
#include "support/TemporaryFolder.hpp"

namespace quorvale::platform {
namespace {

// A settings file the game will not use still leaves the defaults in force, and says why.
TEST(Settings, AFileThatIsNotUsedIsWarnedAbout) {
    // Spaces after the object are legal JSON, so size alone turns that case down: 33 bytes of
    // object plus 1,048,576 of padding is just over 1 MiB.
    const std::string padding(1024 * 1024, ' ');
    const struct {
        const char* what;
        std::string file;
        std::string value;
        std::string warning;  // empty: none
    } cases[] = {
        {"a small JSON object", R"({"test_setting": "from the file"})", "from the file", ""},
        {"the same object padded past 1 MiB", R"({"test_setting": "from the file"})" + padding, "default",
         "is larger than 1 MiB; using defaults"},
        {"not an object", R"(["test_setting"])", "default", "is not a JSON object; using defaults"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TemporaryFolder storage{"quorvale-settings"};
        Files::setStorageFolder(storage.path());
        ASSERT_TRUE(Files::writeAtomic(storage.path() / "settings.json", c.file));
        // The warning has to come from the get below, since capturing starts after reload() has
        // returned.
        Settings::reload();
        ::testing::internal::CaptureStderr();
        const std::string value = Settings::get("test_setting", "default");
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(value, c.value);
        if (c.warning.empty()) {
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_NE(printed.find(c.warning), std::string::npos) << printed;
        }
        // The folder and the loaded settings are shared by the whole process, so they are put back
        // for the next case and for other tests.
        Files::setStorageFolder({});
        Settings::reload();
    }
}

}  // namespace
}  // namespace quorvale::platform
