// A telemetry queue file left by an earlier run, read as AppFileSystem::loadStorage reads the queue
// folder at start (a temporary folder here; an unreadable file is set aside within it).
#include <fstream>

#include "FuzzSupport.hpp"
#include "analytics/telemetry/AppFileSystem.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvale::telemetry::AppFileSystem;
    const auto& scratch = quorvale::fuzz::ScratchFolder::instance();
    scratch.clear();
    const auto folder = scratch.path() / AppFileSystem::WORKING_FOLDER;
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / ("0f1e2d3c" + AppFileSystem::EXTENSION), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    AppFileSystem files(folder);
    (void)files.loadStorage();
    (void)files.loadData("0f1e2d3c");
    return 0;
}
