#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/flump/LayerMold.hpp"

namespace quorvale::flump {

// One movie symbol: its layers, bottom first, and its labels frame by frame.
struct MovieMold {
    // One entry per frame: the labels on that frame, or none.
    using Labels = std::vector<std::optional<std::vector<std::string>>>;

    std::string id;
    std::vector<LayerMold> layers;
    // Built by fillLabels. Each call makes a new list, so a movie holding the previous one keeps it whole.
    std::shared_ptr<const Labels> labels = std::make_shared<Labels>();

    // The longest layer (only the first one for a flipbook movie); 0 without layers.
    int frames() const;
    // The movie has layers and its first layer is a flipbook layer.
    bool flipbook() const;

    // Rebuilds labels: "flump.movie.FIRST_FRAME" on frame 0, "flump.movie.LAST_FRAME" on the last frame,
    // then every keyframe label in layer order.
    void fillLabels();

    static MovieMold fromJSON(const nlohmann::json& object);
};

}  // namespace quorvale::flump
