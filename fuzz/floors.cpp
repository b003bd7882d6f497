// The floors list, read as MainClip::onConfigsLoaded hands it to the floors manager (no asset manager:
// the floor files themselves are fuzz_floor_file's).
#include "FuzzSupport.hpp"
#include "progress/floors/FloorsManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) return 0;
    quorvale::FloorsManager floors;
    floors.initialize(nullptr);
    floors.deserialize(document);
    for (int i = 0; i < floors.numOpenedLevels() + 1; ++i) {
        (void)floors.getLevelIdByGlobalIndex(i);
        (void)floors.isFloorLocking(i);
    }
    return 0;
}
