/*
 * Fills the table of factories through which a lantern, shadow, monster or ninja entity gets its
 * view object, each call making a new shared one from the entity's reference.
 */
#include "view/ViewObjectKinds.hpp"

#include "engine/entities/Lantern.hpp"
#include "engine/entities/Monster.hpp"
#include "engine/vevad/Vevad.hpp"
#include "view/EnemyViewObject.hpp"
#include "view/LanternViewObject.hpp"
#include "view/ShadowViewObject.hpp"
#include "view/VevadViewObject.hpp"

namespace quorvale::view {

ViewObjectKinds ViewObjectKinds::defaults() {
    ViewObjectKinds kinds;
    kinds.lantern = [](engine::Lantern& lantern) { return std::make_shared<LanternViewObject>(lantern); };
    kinds.shadow = [](engine::Shadow& shadow) { return std::make_shared<ShadowViewObject>(shadow); };
    kinds.monster = [](engine::Monster& monster) { return std::make_shared<EnemyViewObject>(monster); };
    // The view derives from enable_shared_from_this, so a shared_ptr has to own it.
    kinds.vevad = [](engine::Vevad& vevad) { return std::make_shared<VevadViewObject>(vevad); };
    return kinds;
}

}  // namespace quorvale::view
