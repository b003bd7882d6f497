#pragma once

#include <filesystem>
#include <string>

#include "Output.hpp"

typedef struct FT_LibraryRec_* FT_Library;

namespace quorvale::bake {

// Bakes content/fonts/<name>.json into the AngelCode BMFont XML assets/2x/fonts/<name>.fnt and its
// one page assets/2x/fonts/<name>.png (the game takes fonts from the 2x folder at both scales and
// registers each under its page picture's base name). The settings are described at the top of
// main.cpp.
class FontBaker {
public:
    static constexpr int kMaxPageSide = 4096;

    FontBaker(std::filesystem::path fontsFolder, Output& output);
    ~FontBaker();
    FontBaker(const FontBaker&) = delete;
    FontBaker& operator=(const FontBaker&) = delete;

    void bake();

private:
    void bakeFont(const std::filesystem::path& settingsPath, const std::string& name);

    std::filesystem::path folder_;
    Output& output_;
    FT_Library library_ = nullptr;
};

}  // namespace quorvale::bake
