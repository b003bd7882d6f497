// A run file, read as quorvale-sim and the game's --replay-run read it; a run that reads must write
// back to a text that reads as the same run.
#include "FuzzSupport.hpp"
#include "engine/headless/RunFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvale::engine::RunFile;
    std::string error;
    const auto run = RunFile::parse(quorvale::fuzz::bytesOf(data, size), error);
    if (!run) return 0;
    const auto again = RunFile::parse(run->text(), error);
    if (!again || !(*again == *run)) __builtin_trap();  // the written form loses or changes the run
    return 0;
}
