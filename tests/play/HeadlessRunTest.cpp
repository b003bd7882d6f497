// The game binary run headless, as the simulator, the level proofs and soak runs will run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TemporaryFolder.hpp"

extern char** environ;

namespace quorvale {
namespace {

// What one run held in memory: the most seen of each kind of resident memory while it ran (from
// /proc/<pid>/status, sampled), and the kernel's peak at exit. In kB.
struct MemoryUse {
    long peak = 0;
    std::map<std::string, long> most;  // RssAnon, RssFile, RssShmem
    int exitStatus = -1;
};

const std::vector<std::string> kKinds = {"RssAnon", "RssFile", "RssShmem"};

void sample(pid_t pid, MemoryUse& use) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        for (const auto& kind : kKinds) {
            if (line.rfind(kind + ":", 0) != 0) continue;
            long kb = std::stol(line.substr(kind.size() + 1));
            use.most[kind] = std::max(use.most[kind], kb);
        }
    }
}

// Runs `quorvale --headless --frames N` in a storage folder of its own.
MemoryUse runHeadless(int frames) {
    testing::TemporaryFolder storage("quorvale-headless");
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string v = *e;
        if (v.rfind("QUORVALE_STORAGE=", 0) == 0 || v.rfind("SDL_AUDIODRIVER=", 0) == 0 ||
            v.rfind("ASAN_OPTIONS=", 0) == 0 || v.rfind("QUORVALE_CONTENT=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("QUORVALE_STORAGE=" + storage.path().string());
    env.push_back("QUORVALE_CONTENT=" QUORVALE_BAKED_CONTENT);
    env.push_back("SDL_AUDIODRIVER=dummy");
    // Under the sanitizers: no leak check (the GL driver is unloaded before it could be told apart) and
    // no quarantine of freed blocks, which would otherwise count as resident memory growing.
    env.push_back("ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0");
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    std::string program = QUORVALE_GAME_PROGRAM, count = std::to_string(frames);
    std::vector<char*> argv = {program.data(), const_cast<char*>("--headless"), const_cast<char*>("--frames"),
                               count.data(), nullptr};
    MemoryUse use;
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return use;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        sample(pid, use);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    use.peak = usage.ru_maxrss;
    use.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return use;
}

std::string megabytes(long kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(kb) / 1024.0);
    return text;
}

std::string describe(const MemoryUse& use) {
    std::ostringstream out;
    out << "peak " << megabytes(use.peak) << " (";
    for (const auto& kind : kKinds)
        out << (kind == kKinds.front() ? "" : ", ") << kind << " " << megabytes(use.most.at(kind));
    out << ")";
    return out.str();
}

TEST(HeadlessRun, ResidentMemoryStaysFlatFromThreeHundredToThreeThousandFrames) {
    const MemoryUse shortRun = runHeadless(300);
    const MemoryUse longRun = runHeadless(3000);
    ASSERT_EQ(shortRun.exitStatus, 0);
    ASSERT_EQ(longRun.exitStatus, 0);
    ASSERT_EQ(shortRun.most.size(), kKinds.size()) << "no sample of the running game was taken";
    ASSERT_EQ(longRun.most.size(), kKinds.size()) << "no sample of the running game was taken";

    constexpr long kAllowedGrowthKb = 8 * 1024;
    std::ostringstream grew;
    for (const auto& kind : kKinds) {
        long delta = longRun.most.at(kind) - shortRun.most.at(kind);
        grew << " " << kind << " " << (delta >= 0 ? "+" : "") << megabytes(delta) << ";";
    }
    EXPECT_LE(longRun.peak - shortRun.peak, kAllowedGrowthKb)
        << "after 300 frames: " << describe(shortRun) << "\nafter 3000 frames: " << describe(longRun)
        << "\ngrowth:" << grew.str();
}

}  // namespace
}  // namespace quorvale
