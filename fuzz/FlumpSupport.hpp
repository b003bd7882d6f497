// Loads an animation library archive as the game does (LibraryLoader::loadBytes, the loop run until
// the load completes), then builds every movie and plays it for a few frames.
#pragma once

#include <memory>
#include <string>

#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "toolkit/flump/Library.hpp"
#include "toolkit/flump/LibraryLoader.hpp"
#include "toolkit/flump/LibraryMold.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::fuzz {

inline void loadAndPlayLibrary(std::string bytes) {
    static auto clock = std::make_shared<platform::ManualClock>();
    static platform::Runtime runtime{clock};
    // Each input is read anew, not taken from the cache of documents already read.
    flump::LibraryMold::staticLibrary().clear();
    auto future = flump::LibraryLoader::loadBytes(std::move(bytes), nullptr, 1);
    for (int i = 0; i < 1000 && !future->isComplete(); ++i) runtime.advance(1);
    if (!future->isComplete()) __builtin_trap();  // a load that never ends
    if (!future->isSuccessful()) return;
    auto library = std::any_cast<std::shared_ptr<flump::Library>>(future->result());
    for (const auto& symbol : library->movieSymbols()) {
        auto movie = library->createMovie(symbol);
        for (int frame = 0; frame < 3; ++frame) movie->advanceTime(1.0 / 24);
    }
    library->dispose();
}

}  // namespace quorvale::fuzz
