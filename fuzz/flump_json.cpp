// An animation library's "library.json", packed with its version into an archive and loaded and
// played as the game loads its libraries (the archive layer is fuzz_flump_zip's).
#include "FlumpSupport.hpp"
#include "FuzzSupport.hpp"
#include "platform/files/ZipFixture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvale::test::makeZip;
    quorvale::fuzz::loadAndPlayLibrary(
        makeZip({{"library.json", quorvale::fuzz::bytesOf(data, size)}, {"version", "2"}}));
    return 0;
}
