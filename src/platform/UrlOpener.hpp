#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorvale::platform {

// Opens addresses in the system browser: "xdg-open" is started with the address as its only argument
// (no shell is involved), and its exit is watched on the loop. The answer says whether the browser
// was reached: false for an address that is refused, a launch that fails, or an "xdg-open" that ends
// with an error; true once it ends well, or when it is still running after WATCH_MS (it then waits for
// the browser it started). Without a running loop the answer is the launch's own.
class UrlOpener {
public:
    using Done = std::function<void(bool opened)>;
    static constexpr int POLL_MS = 250;
    static constexpr int WATCH_MS = 10'000;

    // An http or https address (either case) with something after the scheme, and no spaces or
    // control characters.
    static bool isWebAddress(std::string_view url);
    // Opens a web address; anything else is refused at once (done(false)).
    static void open(const std::string& url, Done done = {});
    // Opens the address without looking at its scheme: for callers that checked it themselves.
    static void launch(const std::string& url, Done done = {});
    // Replaces the launch (tests): the function answers at once whether the browser was reached. An
    // empty function restores "xdg-open".
    static void setLauncher(std::function<bool(const std::string&)> launcher);
};

}  // namespace quorvale::platform
