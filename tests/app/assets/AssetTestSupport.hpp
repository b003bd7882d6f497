/*
 * Gives a test an asset manager in a world it controls: a runtime on a hand-driven clock, and
 * temporary folders standing in for the application and storage folders. SetUp points the platform
 * at those folders before a test writes its files there. A test then queues addresses, calls
 * loadAll to move the clock, and compares the recorded ratios, reports, sounds and error texts.
 * The free helpers build the file contents and the expected reports.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/api/ISoundManager.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "platform/Clock.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "support/CompressedXml.hpp"
#include "support/NullServices.hpp"

namespace quorvale::test {

// Records the sounds the asset manager hands over.
class RecordingSoundManager final : public testing::NullSoundManager {
public:
    std::vector<std::string> added;

    int getNumSounds(int) const override { return static_cast<int>(added.size()); }
    void addSoundWithoutParams(std::shared_ptr<platform::SoundData> sound, const std::string& name) override {
        // A null sound adds no name, so a name in the list also proves that sound data came with
        // it.
        if (sound) added.push_back(name);
    }
};

using testing::compressedXml;

inline std::string png(int w, int h, std::uint32_t argb = 0xFF3366CC) {
    return platform::testing::pngBytes(w, h, argb);
}

// One event as the manager sent it: "progress" with its ratio, or "complete".
struct Report {
    std::string type;
    double ratio = 0;
    // Ratios such as 1.0 / 3 are computed, so they match within 1e-9; the type must match exactly.
    bool operator==(const Report& o) const { return type == o.type && std::abs(ratio - o.ratio) < 1e-9; }
};
inline std::ostream& operator<<(std::ostream& os, const Report& r) { return os << r.type << " " << r.ratio; }
inline Report progress(double ratio) { return {"progress", ratio}; }
inline Report complete() { return {"complete", 0}; }

// A runtime on the manual clock, application and storage folders in a fresh temporary folder, and a
// manager whose sounds go to a recording sound manager.
class AssetFixture : public ::testing::Test {
protected:
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    // Built from clock, so it has to be declared after it.
    platform::Runtime runtime{clock};
    platform::NullAudioBackend audio{runtime};
    RecordingSoundManager sounds;
    std::filesystem::path root;
    std::filesystem::path app;
    std::filesystem::path storage;
    // Shared by each manager that makeManager builds, so a second manager's events land here too.
    std::vector<Report> reports;
    std::unique_ptr<KivAssetManager> assets;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvale-assets-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why pattern is a modifiable string
        // and holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        app = root / "app";
        storage = root / "storage";
        std::filesystem::create_directories(app);
        std::filesystem::create_directories(storage);
        platform::Files::setApplicationFolder(app);
        platform::Files::setStorageFolder(storage);
        assets = makeManager();
    }

    void TearDown() override {
        // The manager goes first, while the folders, the runtime and the sound manager it was
        // given still exist.
        assets.reset();
        platform::Files::setApplicationFolder({});
        platform::Files::setStorageFolder({});
        // With an error code, a removal that fails does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::unique_ptr<KivAssetManager> makeManager() {
        auto manager = std::make_unique<KivAssetManager>(1.0);
        manager->setSoundManager(&sounds);
        manager->setAudioBackend(&audio);
        manager->addEventListener(KivAssetManagerEvent::PROGRESS, this, [this](platform::Event& e) {
            const auto* data = e.dataAs<AssetProgressData>();
            // An event without progress data is recorded as -1, which matches no expected ratio
            // and so shows up as a failed comparison.
            reports.push_back(progress(data != nullptr ? data->ratio : -1));
        });
        manager->addEventListener(KivAssetManagerEvent::COMPLETE, this,
                                  [this](platform::Event&) { reports.push_back(complete()); });
        return manager;
    }

    void write(const std::string& relative, const std::string& bytes) {
        ASSERT_TRUE(platform::Files::writeAtomic(app / relative, bytes)) << relative;
    }
    void writeStorage(const std::string& relative, const std::string& bytes) {
        ASSERT_TRUE(platform::Files::writeAtomic(storage / relative, bytes)) << relative;
    }

    // Starts the queue with a callback that records its ratios, and runs the loop until it is done.
    std::vector<double> loadAll(KivAssetManager& manager) {
        std::vector<double> ratios;
        manager.loadQueue([&ratios](double r) { ratios.push_back(r); });
        // The callback refers to the local vector, so the batch has to end within these 1000 ms,
        // before the function returns.
        runtime.advance(1000);
        return ratios;
    }
    std::vector<double> loadAll() { return loadAll(*assets); }

    // Searches the errors of the fixture's own manager; a test with a second manager reads that
    // one's lastErrors itself.
    bool hasError(const std::string& part) const {
        for (const auto& e : assets->lastErrors()) {
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::string errors() const {
        std::string all;
        for (const auto& e : assets->lastErrors()) all += e + "\n";
        return all;
    }
};

// Two 2x2 regions side by side cover 4x2 pixels, the size the tests give a.png.
inline const std::string kAtlasXml =
    "<TextureAtlas imagePath=\"a.png\">"
    "<SubTexture name=\"a_1\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>"
    "<SubTexture name=\"a_2\" x=\"2\" y=\"0\" width=\"2\" height=\"2\"/>"
    "</TextureAtlas>";

// The font has one glyph, character 65 ("A"), on the page picture named by the argument.
inline std::string fontXml(const std::string& page) {
    return "<font><info face=\"Test\" size=\"8\"/><common lineHeight=\"8\" base=\"6\"/>"
           "<pages><page id=\"0\" file=\"" +
           page +
           "\"/></pages><chars count=\"1\">"
           "<char id=\"65\" x=\"0\" y=\"0\" width=\"4\" height=\"4\" xoffset=\"0\" yoffset=\"0\" xadvance=\"5\" "
           "page=\"0\"/></chars></font>";
}

}  // namespace quorvale::test
