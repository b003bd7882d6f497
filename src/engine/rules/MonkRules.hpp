#pragma once

#include "engine/core/ReusedEvent.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/rules/RuleSeams.hpp"

namespace quorvale::engine {

class Monk;

// The monk's store: offered when the ninja meets a monk, and the monk gone once something was bought.
class MonkRules {
public:
    explicit MonkRules(RuleSeams& seams) : seams_(seams) {}

    // The monk becomes the ninja's monkToIgnore and "engine.show_monk_store" goes out.
    void vevadHitMonk(Monk& monk);
    // The monk last met dies and leaves the model's monks; nothing without one.
    void removeMonk();

private:
    RuleSeams& seams_;
    Monk* lastMonk_ = nullptr;
    ReusedEvent monkStoreEvent_{EngineEvents::SHOW_MONK_STORE};
};

}  // namespace quorvale::engine
