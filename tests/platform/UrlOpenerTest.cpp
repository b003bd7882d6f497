/*
 * Checks which addresses UrlOpener hands to a launcher and how the outcome gets back to the
 * caller. The first test swaps in a launcher function and records its calls, so no program is
 * started. The XdgOpen fixture instead lets a real child process run a small script found through
 * PATH, then reads back the argument it received. There the answer arrives only once the child has
 * ended and the runtime's loop has been advanced.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "platform/UrlOpener.hpp"
#include "support/TemporaryFolder.hpp"

namespace quorvale::platform {
namespace {

namespace fs = std::filesystem;

TEST(UrlOpener, OnlyWebAddressesAreOpened) {
    std::vector<std::string> launched;
    // The launcher is shared by every UrlOpener call and holds a reference to a local here, so it
    // must be replaced before this test returns.
    UrlOpener::setLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    const struct {
        std::string url;
        bool web;
    } cases[] = {{"https://quorvale.org/rate", true}, {"HTTP://EXAMPLE.ORG/a?b=c", true},
                 {"mailto:help@quorvale.org", false}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},      {"https://", false},
                 {"-https://x.org", false},           {"https://a b.org", false},
                 {"https://x.org/\n--help", false},   {"", false}};
    for (const auto& c : cases) {
        launched.clear();
        // Starts empty on each pass, so a callback that never ran is told apart from one that
        // reported false.
        std::optional<bool> answer;
        UrlOpener::open(c.url, [&](bool opened) { answer = opened; });
        EXPECT_EQ(UrlOpener::isWebAddress(c.url), c.web) << c.url;
        EXPECT_EQ(launched.size(), c.web ? 1u : 0u) << c.url;
        EXPECT_EQ(answer, std::optional<bool>(c.web)) << c.url;
    }
    UrlOpener::setLauncher([](const std::string&) -> bool { throw std::runtime_error("no browser"); });
    std::optional<bool> answer;
    UrlOpener::open("https://quorvale.org", [&](bool opened) { answer = opened; });
    EXPECT_EQ(answer, std::optional<bool>(false)) << "a launch that fails is reported";
    // An empty function removes the throwing launcher, which would otherwise stay set for later
    // tests in the same process.
    UrlOpener::setLauncher({});
}

// A stand-in "xdg-open" first on the PATH that writes the argument it was given and ends with the
// status the test chose: the address reaches it as one argument, with no shell to read it.
class XdgOpen : public ::testing::Test {
protected:
    testing::TemporaryFolder folder{"quorvale-xdg"};
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    // A copy, because the text getenv points to may change once setenv replaces PATH.
    std::string savedPath = getenv("PATH") != nullptr ? getenv("PATH") : "";

    void SetUp() override {
        std::ofstream script(folder.path() / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (folder.path() / "argument").string() << "\"\nexit \"$(cat \""
               << (folder.path() / "status").string() << "\")\"\n";
        script.close();
        fs::permissions(folder.path() / "xdg-open", fs::perms::owner_all);
        // The old PATH stays behind the folder because the script itself still needs to find cat.
        setenv("PATH", (folder.path().string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    std::optional<bool> openWithStatus(const std::string& url, int status) {
        // The temporary stream closes at the end of this statement, so the status is on disk
        // before the script can read it.
        std::ofstream(folder.path() / "status") << status;
        std::optional<bool> answer;
        UrlOpener::open(url, [&](bool opened) { answer = opened; });
        // Wait for the child to end (without collecting it), then let the loop collect it.
        siginfo_t info{};
        // WNOWAIT leaves the ended child waitable; collecting it here would take the exit status
        // away from the opener.
        waitid(P_ALL, 0, &info, WEXITED | WNOWAIT);
        runtime.advance(UrlOpener::POLL_MS);
        return answer;
    }
    std::string argument() const {
        std::ifstream in(folder.path() / "argument");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(XdgOpen, TheAddressIsOneArgumentAndTheExitStatusIsTheAnswer) {
    // A shell would end the command at the semicolon and run $(id), so getting the same text back
    // shows that nothing expanded it.
    const std::string tricky = "https://quorvale.org/rate?a=1;touch${IFS}pwned&b=$(id)";
    EXPECT_EQ(openWithStatus(tricky, 0), std::optional<bool>(true));
    EXPECT_EQ(argument(), tricky);
    EXPECT_EQ(openWithStatus("https://quorvale.org/rate", 3), std::optional<bool>(false))
        << "an xdg-open that fails is reported";
}

}  // namespace
}  // namespace quorvale::platform
