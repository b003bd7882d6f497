// Hand-made levels: a model built from a location's physics element, and levels of blocks of any size,
// placed in level units, beside the shared catalogue's entities.
#pragma once

#include <string>
#include <vector>

#include "EngineTestSupport.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/world/WorldModel.hpp"

namespace engine_test {

// A platform of its own size, in level units (world units at scale 1); type 1 is one-way.
struct Block {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    int type = 0;
};

// The shared catalogue with one platform entry "b<i>" per block.
inline std::string catalogueWith(const std::vector<Block>& blocks) {
    std::string entries;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        entries += "<platform id=\"b" + std::to_string(i) + "\" texture=\"block\" box=\"0,0," + formatNumber(b.width) +
                   "," + formatNumber(b.height) + "\" type=\"" + std::to_string(b.type) + "\"/>";
    }
    std::string config = kGameConfig;
    const std::string anchor = "<levelObjects>";
    config.insert(config.find(anchor) + anchor.size(), entries);
    return config;
}

// The blocks, in document order, then the other elements, then the gate and the ninja.
inline std::string levelWith(const std::vector<Block>& blocks, const std::string& others,
                             const std::string& attributes = R"(width="1000" height="600")") {
    std::string children;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        children += "<platform id=\"b" + std::to_string(i) + "\" x=\"" + formatNumber(blocks[i].x) + "\" y=\"" +
                    formatNumber(blocks[i].y) + "\"/>";
    return physics(children + others + kGateAndVevad, attributes);
}

// A model built from a location's physics element and a game configuration.
struct BuiltModel {
    Seams seams;
    std::unique_ptr<pugi::xml_document> config;
    std::unique_ptr<pugi::xml_document> level;
    LevelIssues issues;
    WorldModel model{seams.context};
    bool ok = false;

    explicit BuiltModel(const std::string& physicsXml, double scale = 2, const std::string& gameConfig = kGameConfig)
        : config(parseXml(gameConfig)), level(parseXml(physicsXml)) {
        seams.context.constants.ASSETS_SCALE_FACTOR = scale;
        ok = model.initialize(level->first_child(), scale, *config, issues);
    }
};

// A level of blocks and other elements. Scale 1 unless asked: level units are world units, cells are 30
// wide.
struct Level : BuiltModel {
    explicit Level(const std::vector<Block>& blocks, const std::string& others = "", double scale = 1,
                   const std::string& attributes = R"(width="1000" height="600")")
        : BuiltModel(levelWith(blocks, others, attributes), scale, catalogueWith(blocks)) {
        EXPECT_TRUE(ok) << issues.summary();
    }

    Platform& platform(std::size_t i) { return *model.platforms().at(i); }
};

}  // namespace engine_test
