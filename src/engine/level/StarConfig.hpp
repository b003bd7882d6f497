#pragma once

#include <vector>

#include "app/utils/KeyValueEntity.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale::engine {

// One star of a level: the score it needs and its rewards the first time and on a replay.
class StarConfig {
public:
    void deserialize(const pugi::xml_node& star);

    int scoreForObtain = 0;
    std::vector<KeyValueEntity> originalRewards;
    std::vector<KeyValueEntity> replayRewards;

    // "key,value;key,value": a piece without a comma is skipped, a non-numeric value reads 0.
    static std::vector<KeyValueEntity> parseRewards(const char* text);
};

}  // namespace quorvale::engine
