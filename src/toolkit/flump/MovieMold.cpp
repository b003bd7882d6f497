/*
 * Reads a movie's id and layers from JSON, works out its length and builds the label lists that
 * movies search and emit. fromJSON() leaves the labels empty, so fillLabels() has to run once the
 * layers are complete and before a movie is made from the mold.
 */
#include "toolkit/flump/MovieMold.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "toolkit/flump/MoldJson.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::flump {

int MovieMold::frames() const {
    if (layers.empty()) return 0;
    if (flipbook()) return layers.front().frames();
    int most = 0;
    for (const LayerMold& layer : layers) most = std::max(most, layer.frames());
    return most;
}

bool MovieMold::flipbook() const { return !layers.empty() && layers.front().flipbook; }

// Builds the whole list aside and swaps it in at the end, which leaves a list already shared with
// a movie untouched.
void MovieMold::fillLabels() {
    auto built = std::make_shared<Labels>();
    const int count = frames();
    built->resize(static_cast<std::size_t>(count));
    if (count > 0) {
        (*built)[0] = std::vector<std::string>{Movie::FIRST_FRAME};
        auto& last = (*built)[static_cast<std::size_t>(count - 1)];
        // With a single frame, first and last are the same entry; a new list here would wipe
        // FIRST_FRAME, so frame 0 then carries both labels.
        if (count > 1) last = std::vector<std::string>{};
        last->push_back(Movie::LAST_FRAME);
        for (const LayerMold& layer : layers) {
            for (const KeyframeMold& k : layer.keyframes) {
                if (!k.label) continue;
                // Labels beyond the movie's end (possible only on the hidden layers of a flipbook) are
                // never reached: they are left out rather than written out of range.
                if (k.index < 0 || k.index >= count) continue;
                auto& list = (*built)[static_cast<std::size_t>(k.index)];
                // Frames without labels stay nullopt; the list is made when the first label
                // arrives.
                if (!list) list = std::vector<std::string>{};
                list->push_back(*k.label);
            }
        }
    }
    labels = std::move(built);
}

MovieMold MovieMold::fromJSON(const nlohmann::json& o) {
    MovieMold movie;
    movie.id = MoldJson::text(MoldJson::require(o, "id"), "id", o);
    for (const auto* l : MoldJson::array(MoldJson::require(o, "layers"), "layers", o)) {
        movie.layers.push_back(LayerMold::fromJSON(MoldJson::object(*l, "a layer")));
    }
    return movie;
}

}  // namespace quorvale::flump
