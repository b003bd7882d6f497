/*
 * Starts "xdg-open" as a child process for an address and reports through a callback whether that
 * worked. open() checks the address and passes it to launch(), which adds the child to a shared
 * list. watch() polls that list on the current Runtime through reap(), which collects ended
 * children and answers their callers. The list, the replacement launcher and the watched runtime
 * are static and have no lock, so calls must not overlap from several threads.
 */
#include "platform/UrlOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <vector>

#include "platform/Runtime.hpp"

extern char** environ;

namespace quorvale::platform {

namespace {

std::function<bool(const std::string&)>& launcher() {
    static std::function<bool(const std::string&)> custom;
    return custom;
}

// A started "xdg-open" not yet waited for, and who wants to know how it ended.
struct Child {
    pid_t pid;
    UrlOpener::Done done;
    int waitedMs = 0;
};

std::vector<Child>& children() {
    static std::vector<Child> running;
    return running;
}

void answer(const UrlOpener::Done& done, bool opened) {
    if (done) done(opened);
}

// Collects the children that ended and answers for them; true when some are still running.
bool reap(int elapsedMs) {
    // Answers are gathered first and given after the erase, because a callback may launch again
    // and so change the list being walked.
    std::vector<std::pair<UrlOpener::Done, bool>> answers;
    std::erase_if(children(), [&](Child& child) {
        int status = 0;
        pid_t r = ::waitpid(child.pid, &status, WNOHANG);
        child.waitedMs += elapsedMs;
        if (r == 0) {
            // At 250 ms a poll, the fortieth poll brings waitedMs to 10,000 and gives the answer.
            if (child.waitedMs < UrlOpener::WATCH_MS || !child.done) return false;
            // Still running: it waits for the browser it started. Keep reaping it, answer now.
            answers.emplace_back(std::move(child.done), true);
            child.done = nullptr;
            return false;
        }
        // A waitpid() error (-1) counts as a failure and also drops the child from the list.
        bool fine = r == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        answers.emplace_back(std::move(child.done), fine);
        return true;
    });
    for (auto& [done, opened] : answers) answer(done, opened);
    // Read after the callbacks, so a child launched by one of them keeps the polling going.
    return !children().empty();
}

// The loop the children are watched on (a test's loop may be gone, with its calls).
Runtime*& watchingOn() {
    static Runtime* runtime = nullptr;
    return runtime;
}

void watch() {
    auto* runtime = Runtime::current();
    watchingOn() = runtime;
    if (runtime == nullptr) return;
    runtime->callLater(UrlOpener::POLL_MS, [] {
        if (reap(UrlOpener::POLL_MS)) {
            watch();
        } else {
            watchingOn() = nullptr;
        }
    });
}

}  // namespace

bool UrlOpener::isWebAddress(std::string_view url) {
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (lower.starts_with(scheme) && url.size() > scheme.size()) return true;
    }
    return false;
}

void UrlOpener::open(const std::string& url, Done done) {
    if (!isWebAddress(url)) {
        answer(done, false);
        return;
    }
    launch(url, std::move(done));
}

void UrlOpener::launch(const std::string& url, Done done) {
    if (launcher()) {
        bool opened = false;
        try {
            opened = launcher()(url);
        } catch (const std::exception&) {
            opened = false;
        }
        answer(done, opened);
        return;
    }
    // Collects earlier children even when no loop polls them; 0 leaves their waiting time as it
    // was.
    reap(0);
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        answer(done, false);
        return;
    }
    if (Runtime::current() == nullptr) {
        // Kept without a callback, so that a later reap() still collects the process once it has
        // ended.
        children().push_back({pid, nullptr});
        answer(done, true);
        return;
    }
    children().push_back({pid, std::move(done)});
    // One chain of polls serves all children of a loop; a second would count their waiting time
    // twice.
    if (watchingOn() != Runtime::current()) watch();
}

void UrlOpener::setLauncher(std::function<bool(const std::string&)> custom) { launcher() = std::move(custom); }

}  // namespace quorvale::platform
