// The baker's export of our animation rigs into library archives (content/anim).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TemporaryFolder.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the baker as a separate process and judges it from outside, by exit status, standard error
// and the files it leaves. A test makes a RigFolder, which holds the output, the captured error
// text and, for made-up rigs, the content too. For those rigs, put writes the input first, usually
// validRig as JSON plus the kSquare picture, then runBake starts the program and slurp reads back
// what it wrote. The faulty cases each begin from validRig and break one thing, so that rig must
// stay acceptable to the baker or their refusals prove nothing.
class RigFolder : public quorvale::testing::TemporaryFolder {
public:
    RigFolder() : TemporaryFolder("quorvale-rig") {}
};

// A single quote cannot be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string shellQuoted(const fs::path& path) {
    std::string text = "'";
    for (char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// A file that cannot be opened yields an empty string rather than an error, so callers that need
// the file must check for emptiness.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are out before the
    // baker starts.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the baker; the exit status and what it wrote to standard error.
std::pair<int, std::string> runBake(const fs::path& content, const fs::path& out) {
    // The error file lies beside the output folder, not in it, so capturing errors adds nothing to
    // the baked tree. The parent folder of out must already exist, or the shell cannot open the
    // redirection.
    const fs::path errors = out.string() + ".stderr";
    const std::string command = shellQuoted(QUORVALE_BAKE_PROGRAM) + " " + shellQuoted(content) + " " +
                                shellQuoted(out) + " 2> " + shellQuoted(errors);
    const int raw = std::system(command.c_str());
    // A process that did not exit normally counts as -1, which matches neither the 0 nor the 1 the
    // tests expect.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(errors)};
}

const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#f00"/></svg>)";

// Movie "m" shows part "p" and "~n" shows "m", so references run one way. Pointing a keyframe of
// "m" at "~n" closes a loop, which one faulty row relies on.
json validRig() {
    return json::parse(R"({
      "folder": "demo",
      "parts": {"p": {"svg": "p.svg", "origin": [5, 5]}},
      "movies": [
        {"id": "m", "layers": [{"name": "l", "keyframes": [
          {"duration": 2, "ref": "p", "loc": [1, 2]}, {"duration": 1, "rotate": 90}]}]},
        {"id": "~n", "layers": [{"name": "l", "keyframes": [{"duration": 1, "ref": "m"}]}]}
      ]
    })");
}

TEST(FlumpExport, TheShippedRigsBakeToBothScaleFoldersTheSameEveryTime) {
    RigFolder out;
    ASSERT_EQ(runBake(QUORVALE_CONTENT_SOURCE, out.path() / "a").first, 0);
    ASSERT_EQ(runBake(QUORVALE_CONTENT_SOURCE, out.path() / "b").first, 0);
    for (const std::string file :
         {"assets/1x/logo/kivandorBlandFlump.zip", "assets/2x/logo/kivandorBlandFlump.zip",
          "assets/1x/demo/flumpDemo.zip", "assets/2x/demo/flumpDemo.zip", "app/kivandorLogo.wav"}) {
        const std::string a = slurp(out.path() / "a" / file);
        // Without this, two missing files would compare equal as empty strings.
        ASSERT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, slurp(out.path() / "b" / file)) << file << " differs between two bakes";
    }
    const std::string wav = slurp(out.path() / "a" / "app/kivandorLogo.wav");
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // Bytes 4 to 7 hold the RIFF size and are skipped. The 44 subtracted below is the header, and
    // each sample takes two bytes: 1.62 s is 35721 samples, or 71442 bytes of data.
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    // 22050 samples a second, 16 bits: the jingle lasts about 1.6 s.
    EXPECT_NEAR((wav.size() - 44) / 2.0 / 22050.0, 1.62, 0.05);
}

TEST(FlumpExport, AValidSmallRig) {
    RigFolder dir;
    put(dir.path() / "content/anim/mini/rig.json", validRig().dump());
    put(dir.path() / "content/anim/mini/p.svg", kSquare);
    auto [status, errors] = runBake(dir.path() / "content", dir.path() / "out");
    ASSERT_EQ(status, 0) << errors;
    // The archive takes its name from the rig's folder, "mini", and its place from the rig's
    // "folder" value, "demo".
    EXPECT_TRUE(fs::exists(dir.path() / "out/assets/1x/demo/mini.zip"));
    EXPECT_TRUE(fs::exists(dir.path() / "out/assets/2x/demo/mini.zip"));
}

TEST(FlumpExport, FaultyRigsStopTheBakeAndSayWhy) {
    struct Row {
        // Changes a fresh valid rig in place, and says is a fragment that must appear somewhere in
        // the error text.
        std::function<void(json&)> spoil;
        std::string says;
    };
    const std::vector<Row> rows = {
        {[](json& r) { r["movies"][0]["layers"][0]["keyframes"][0]["ref"] = "ghost"; },
         "ref 'ghost' is neither a part nor a movie"},
        {[](json& r) { r["movies"][0]["layers"][0]["keyframes"][0]["duration"] = 0; },
         "duration must be a whole number of frames"},
        {[](json& r) { r["movies"][0]["layers"][0]["keyframes"][0]["duration"] = 1.5; },
         "duration must be a whole number of frames"},
        {[](json& r) { r["movies"][0]["layers"][0]["keyframes"][1]["ref"] = "~n"; }, "contains itself"},
        {[](json& r) { r["movies"][1]["id"] = "p"; }, "has the name of a part"},
        {[](json& r) { r["movies"][1]["id"] = "m"; }, "is defined twice"},
        {[](json& r) { r.erase("folder"); }, "folder"},
        {[](json& r) { r["folder"] = "../outside"; }, "must be a relative folder"},
        {[](json& r) {
             r["movies"][0]["layers"][0]["keyframes"][0]["pivto"] = {0, 0};
         },
         "unknown key \"pivto\""},
        {[](json& r) { r["movies"][0]["layers"][0]["flipbook"] = "yes"; }, "must be true or false"},
        {[](json& r) { r["movies"][0]["layers"][0]["keyframes"][0]["ease"] = 2; }, "ease must be from -1 to 1"},
        {[](json& r) { r["movies"][0]["layers"][0]["keyframes"] = json::array(); }, "non-empty \"keyframes\""},
        {[](json& r) { r["parts"]["p"]["svg"] = "missing.svg"; }, "missing.svg"},
        {[](json& r) {
             r["sound"] = {{"file", "app/x.wav"}, {"notes", {{{"at", 0}, {"length", 20000}, {"pitch", 440}}}}};
         },
         "must lie within the first"},
    };
    for (const Row& row : rows) {
        // A new folder for each row keeps output from one bake out of the next row's check that no
        // assets exist.
        RigFolder dir;
        json rig = validRig();
        row.spoil(rig);
        put(dir.path() / "content/anim/mini/rig.json", rig.dump());
        // Written for the "missing.svg" row as well: there the rig names a different file, so the
        // picture is still not found.
        put(dir.path() / "content/anim/mini/p.svg", kSquare);
        auto [status, errors] = runBake(dir.path() / "content", dir.path() / "out");
        // Exactly 1, not just nonzero, so a crash does not pass for a refusal.
        EXPECT_EQ(status, 1) << row.says;
        EXPECT_NE(errors.find(row.says), std::string::npos) << "expected \"" << row.says << "\" in: " << errors;
        EXPECT_FALSE(fs::exists(dir.path() / "out/assets")) << "a failed bake writes nothing";
    }
}

TEST(FlumpExport, RigsLiveInFoldersOfTheirOwn) {
    RigFolder dir;
    put(dir.path() / "content/anim/loose.json", "{}");
    auto [status, errors] = runBake(dir.path() / "content", dir.path() / "out");
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("rigs belong in a folder of their own"), std::string::npos) << errors;

    // The opposite case: a folder of its own that holds a picture but no rig.json.
    RigFolder other;
    put(other.path() / "content/anim/norig/p.svg", kSquare);
    auto [status2, errors2] = runBake(other.path() / "content", other.path() / "out");
    EXPECT_EQ(status2, 1);
    EXPECT_NE(errors2.find("needs rig.json"), std::string::npos) << errors2;
}

}  // namespace
