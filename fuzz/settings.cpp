// The settings file "settings.json" of the storage folder, read as Settings::get reads it.
#include <fstream>

#include "FuzzSupport.hpp"
#include "platform/Settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& scratch = quorvale::fuzz::ScratchFolder::instance();
    {
        std::ofstream out(scratch.path() / "settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    quorvale::platform::Settings::reload();
    (void)quorvale::platform::Settings::get("update_server", "");
    (void)quorvale::platform::Settings::get("fuzz_missing", "fallback");
    return 0;
}
