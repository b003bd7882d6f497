/*
 * Moves the ninja into and out of shadows and turns screen taps into shadows of the world. A tap
 * is first resolved by didITouchAShadow, and checkShadowTap then toggles hiding in the current
 * shadow or moves to another. The ninja's current shadow and its inside flag are separate:
 * stepping out clears only the flag, so the shadow stays current.
 */
#include "engine/rules/ShadowRules.hpp"

#include <cmath>

#include "engine/collisions/Collisions.hpp"
#include "engine/engine/IWorldView.hpp"
#include "engine/level/LevelUserData.hpp"
#include "engine/rules/IEngineRules.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace quorvale::engine {

ShadowRules::ShadowRules(RuleSeams& seams, Collisions& collisions,
                         std::shared_ptr<platform::DisplayObjectContainer> container)
    : seams_(seams), collisions_(collisions), container_(std::move(container)) {
    fueEvent_.data<FueStepData>().stepId.reserve(ReusedEvent::kTextRoom);
}

void ShadowRules::putVevadToShadow(Shadow& shadow, bool hide) {
    Vevad& vevad = *seams_.vevad;
    // A request to hide in the current shadow is ignored even when the ninja has stepped out of
    // it; with hide false it is ignored only while the ninja is inside.
    if (vevad.currentShadow() == &shadow && (hide || vevad.insideShadow())) return;
    if (seams_.userData->globalLevelIndex == 2) seams_.trackFueStep(16, "EnterFogLevel3");
    seams_.commands.stopMotion();
    vevad.setCurrentShadow(&shadow);
    vevad.setInsideShadow(hide);
    const double s = seams_.assetScale();
    // At an asset scale of 1.5 the offset is 16 facing left (16.5 cut) and 7 otherwise (7.5 cut).
    const double dx = std::trunc((vevad.facing() == Direction::Left ? 11 : 5) * s);
    vevad.move(shadow.bounds().x + dx, shadow.bounds().y - std::trunc(4 * s), true);
    vevad.freeze(hide);
    vevad.setCollisionCurrent(Contact::None);
}

void ShadowRules::checkShadowTap(Shadow& shadow) {
    Vevad& vevad = *seams_.vevad;
    if (vevad.currentShadow() == &shadow) {
        if (vevad.insideShadow()) {
            vevad.setInsideShadow(false);
            vevad.freeze(false);
        } else {
            // Without this, putVevadToShadow would take the shadow as already entered and return
            // early.
            vevad.setCurrentShadow(nullptr);
            putVevadToShadow(shadow, true);
        }
        return;
    }
    putVevadToShadow(shadow, true);
}

Shadow* ShadowRules::didITouchAShadow(Vec2 tapPosition) {
    const double scale = seams_.context.constants.SCREEN_SCALE_FACTOR;
    if (!(scale > 0)) return nullptr;
    const double offsetX = container_ ? container_->x() : 0;
    const double offsetY = container_ ? container_->y() : 0;
    // With an offset of 50 and a scale of 2, a tap at x 250 is world x 100.
    const Vec2 world{(tapPosition.x - offsetX) / scale, (tapPosition.y - offsetY) / scale};
    Shadow* shadow = collisions_.getTappedShadow(world, seams_.model->shadows());
    if (shadow && shadow != seams_.vevad->currentShadow()) {
        if (seams_.userData->globalLevelIndex == 1) seams_.trackFueStep(10, "ExitFogClickLevel2");
        if (seams_.userData->globalLevelIndex == 2) seams_.trackFueStep(17, "ExitFogClickLevel3");
    }
    return shadow;
}

void ShadowRules::darkBG(bool state) {
    if (seams_.view) seams_.view->darkBG(state);
}

const Shadow* ShadowRules::hintedShadow() const {
    const Shadow* current = seams_.vevad->currentShadow();
    if (!current) return nullptr;
    const auto& shadows = seams_.model->shadows();
    // With shadows A, B and C, the hint is B while the ninja is in A, and A while it is in B or C.
    for (std::size_t i = 0; i < shadows.size() && i < 2; ++i)
        if (shadows[i] != current) return shadows[i];
    return nullptr;
}

void ShadowRules::sendShowFueStep(const std::string& fueId) {
    const Shadow* target = nullptr;
    if (fueId == "fueStepShadow") {
        target = hintedShadow();
        if (seams_.userData->globalLevelIndex == 1) seams_.trackFueStep(9, "EnterFogLevel2");
    }
    fueEvent_.send<FueStepData>(seams_.events, [&](FueStepData& data) {
        data.stepId.assign(fueId);
        // The event object is reused, so the target fields of an earlier hint are reset before a
        // hint without a target goes out.
        data.point = FueStepData{}.point;
        data.container.reset();
        data.position.reset();
        if (!target) return;
        const double s = seams_.assetScale();
        data.point = {0, 0};
        data.container = container_;
        // The offset follows both the asset scale and the shadow's own scale: at 2 and 1, a shadow
        // at (100, 50) gives (130, 130).
        data.position =
            Vec2{target->position().x + 15 * s * target->scaleX(), target->position().y + 40 * s * target->scaleY()};
    });
}

}  // namespace quorvale::engine
