/*
 * Remembers the monk last met so that removeMonk can mark it dead and drop it from the model; the
 * pointer is then cleared, so a second call does nothing.
 */
#include "engine/rules/MonkRules.hpp"

#include <algorithm>

#include "engine/entities/Entities.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"

namespace quorvale::engine {

void MonkRules::vevadHitMonk(Monk& monk) {
    seams_.vevad->monkToIgnore = &monk;
    lastMonk_ = &monk;
    monkStoreEvent_.send(seams_.events);
}

void MonkRules::removeMonk() {
    if (!lastMonk_ || !seams_.model) return;
    lastMonk_->setDead(true);
    std::erase(seams_.model->monks(), lastMonk_);
    lastMonk_ = nullptr;
}

}  // namespace quorvale::engine
