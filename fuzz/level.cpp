// A level file, read as Floor::start reads it: its locations, then the level's settings from the floor
// file (none here: fuzz_floor_file covers those), then the checks that keep a broken level from play.
#include "FuzzSupport.hpp"
#include "app/core/CommonConstants.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/core/Random.hpp"
#include "engine/level/LevelConfig.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document document;
    if (!quorvale::fuzz::parseXml(document, quorvale::fuzz::bytesOf(data, size))) return 0;
    quorvale::engine::SeededRandom random(1);
    quorvale::engine::LevelConfig config("001", "floor1");
    config.deserializeLocations(document.document_element(), quorvale::CommonConstants::ASSETS_SCALE_FACTOR);
    config.deserializeSettings(pugi::xml_node(), random);
    (void)config.check();
    return 0;
}
