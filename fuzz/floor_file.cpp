// A floor file, read as Floor::initialize reads it, and each level's settings as Floor::start reads
// them into a level's configuration.
#include "FuzzSupport.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/core/Random.hpp"
#include "engine/level/LevelConfig.hpp"
#include "progress/floors/Levels.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) return 0;
    quorvale::Levels levels;
    levels.initialize(nullptr);
    levels.deserialize(document.document_element(), "floor fuzz");
    quorvale::engine::SeededRandom random(1);
    for (const auto& [id, settings] : levels.levelSettingsById()) {
        quorvale::engine::LevelConfig config(id, "fuzz");
        config.deserializeSettings(settings->settings(), random);
        (void)config.check();
    }
    for (int i = 0; i < static_cast<int>(levels.levelIds().size()); ++i) {
        (void)levels.getPositionLevel(i);
        (void)levels.getTitleLevel(i);
    }
    return 0;
}
