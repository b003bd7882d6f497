// An animation library archive (zip), loaded and played as the game loads its libraries.
#include "FlumpSupport.hpp"
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorvale::fuzz::loadAndPlayLibrary(quorvale::fuzz::bytesOf(data, size));
    return 0;
}
