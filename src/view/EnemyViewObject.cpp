/*
 * Shows a monster: its clip, facing, ambient sound, teleport warning and death. updateView() polls
 * the entity for motion, distance and death, while a teleporting monster also drives the view by
 * events: a state change starts a clip and the clip's end sends the answer back. setAnimation() is
 * the one place that switches clips, and current_ shares ownership of run_ or hide_. Once dying_
 * is set, the view no longer follows the entity, and the end of the death effect reports the
 * removal.
 */
#include "view/EnemyViewObject.hpp"

#include <algorithm>
#include <utility>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/Trace.hpp"
#include "engine/core/EventData.hpp"
#include "engine/entities/Monster.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale::view {

// Null when there is no model or it is of another type, so callers check the result or fall back
// on a default.
engine::Monster* EnemyViewObject::monster() const { return dynamic_cast<engine::Monster*>(model_); }

bool EnemyViewObject::teleports() const {
    auto* entity = monster();
    return entity != nullptr && entity->type() == engine::MonsterType::MONSTER_4;
}

// Needs data_, which gives the clip its y, so drawContent() fills that first. Both clips report
// their end to the same onClipComplete(). With too few frames the result is null, and
// setAnimation() copes with that.
std::shared_ptr<platform::MovieClip> EnemyViewObject::makeClip(bool reversed) {
    std::vector<std::shared_ptr<platform::Texture>> frames;
    if (context_.assets != nullptr && !model_->textureName().empty())
        frames = context_.assets->getTextures(model_->textureName());
    if (static_cast<int>(frames.size()) < MIN_CLIP_FRAMES) {
        Trace::warning("level view: the monster clip \"" + model_->textureName() + "\" has " +
                       std::to_string(frames.size()) + " frames, it needs at least " + std::to_string(MIN_CLIP_FRAMES));
        return nullptr;
    }
    if (reversed) std::reverse(frames.begin(), frames.end());
    auto clip = std::make_shared<platform::MovieClip>(std::move(frames), 24);
    clip->setY(data_->shift_y);
    clip->addEventListener(platform::DisplayEvent::COMPLETE, this, [this](platform::Event&) { onClipComplete(); });
    return clip;
}

void EnemyViewObject::drawContent() {
    auto* entity = monster();
    const std::string type = entity != nullptr ? entity->type() : engine::MonsterType::MONSTER_1;
    data_ = MonsterViewDataBase::forType(type, context_.assetScale());
    // Only a single digit from 0 to 5 counts; any other type becomes 0. Names count from one: type
    // "3" gives "monsterAmbient_4" here and "monsterdie4_up" in prepareDeath().
    typeNumber_ = (type.size() == 1 && type[0] >= '0' && type[0] <= '5') ? type[0] - '0' : 0;
    ambientName_ = "monsterAmbient_" + std::to_string(typeNumber_ + 1);
    container_ = newContainer(false, false);
    container_->setScaleY(model_->scaleY());
    run_ = makeClip(false);
    if (run_) {
        run_->setX(data_->shift_x_left);
        // A teleporting monster's clip has to end, since its end is what sends the answer.
        if (teleports()) run_->setLoop(false);
    }
    if (teleports()) {
        model_->addEventListener(engine::MonsterEvent::CHANGE_STATE, this, [this](platform::Event& e) {
            if (const auto* data = e.dataAs<engine::StateData>()) onChangeState(data->state);
        });
        model_->addEventListener(engine::MonsterEvent::START_TELEPORT_WARNING, this, [this](platform::Event& e) {
            const auto* at = e.dataAs<engine::PointData>();
            if (!warning_ || at == nullptr) return;
            const double shift = TELEPORTING_MONSTER_PAR_SHIFT * context_.assetScale();
            warning_->setEmitterPosition(at->x + shift, at->y + shift);
            warning_->start(platform::ParticleSystem::kEndless);
        });
        model_->addEventListener(engine::MonsterEvent::END_TELEPORT_WARNING, this, [this](platform::Event&) {
            if (!warning_) return;
            warning_->setEmitterPosition(-100, -100);
            warning_->stop();
        });
        hide_ = makeClip(true);
        if (hide_) hide_->setLoop(false);
        warning_ = context_.particleSystem("particleTeleportMonsterWarning", "textureTeleportMonsterWarning");
        addParticles(warning_);
    }
    setAnimation(ANIM_RUN, teleports());
    showContainer(container_);
    const double flip = model_->flipX();
    // The scale mirrors the container about its own origin, so a flipped clip needs the other x
    // shift to stay in place.
    if (run_) run_->setX(flip == -1 ? data_->shift_x_right : data_->shift_x_left);
    container_->setScaleX(flip);
    prepareDeath();
    DynamicViewObject::drawContent();
}

void EnemyViewObject::setAnimation(const std::string& name, bool once) {
    // A name that is already playing is left alone, and a death isn't started twice although it
    // has no current_ clip. A name whose clip is missing passes again, so that each request for it
    // gets its answer.
    if (name == currentName_ && (current_ || name == ANIM_DIE)) return;
    if (current_) {
        current_->stop();
        current_->removeFromParent();
        takeOffClock(current_.get());
    }
    currentName_ = name;
    current_ = name == ANIM_RUN ? run_ : name == ANIM_RUN_REVERSED ? hide_ : nullptr;
    if (name == ANIM_DIE) {
        makeDieMonsterAnimation();
        return;
    }
    if (!current_) {
        // Nothing to play: a wait on this clip's end is answered at once.
        Trace::warning("level view: no clip for \"" + name + "\" of the monster \"" + model_->textureName() + "\"");
        if (once && teleports()) answer();
        return;
    }
    // Frames count from 0, so this is the second one; makeClip() refuses shorter clips for that
    // reason.
    current_->setCurrentFrame(1);
    current_->play();
    container_->addChild(current_);
    putOnClock(current_);
}

void EnemyViewObject::onClipComplete() {
    if (destroyed() || !teleports()) return;
    // A looping clip completes again and again without ending a state, so it gives no answer.
    if (current_ && !current_->loop()) answer();
}

const std::string& EnemyViewObject::stateEndType() { return engine::MonsterEvent::CHANGE_STATE_END; }

void EnemyViewObject::answer() {
    if (model_ != nullptr && !destroyed()) stateEnd_.send(*model_);
}

void EnemyViewObject::onChangeState(const std::string& state) {
    // A dying monster starts no more state clips, but the entity still waits, so it is answered at
    // once.
    if (dying_) {
        answer();
        return;
    }
    if (state == "hide") {
        setAnimation(ANIM_RUN_REVERSED, true);
    } else if (state == "show") {
        setAnimation(ANIM_RUN, true);
    }
}

void EnemyViewObject::updateView() {
    auto* entity = monster();
    if (entity == nullptr) return;
    // Comes before the dying_ check, so the sound goes on obeying the entity while the death
    // effect runs.
    setAmbientSoundVolume();
    if (dying_) return;
    int d = 0;
    if (!teleports()) {
        // Scale 1 faces left: going from x 120 to 118 gives d = 1, going back gives -1. Standing
        // still leaves d at 0, which keeps the last facing. A teleporting monster isn't turned
        // here, as its jumps are no walk.
        if (entity->positionOld().x > entity->position().x) d = 1;
        if (entity->positionOld().x < entity->position().x) d = -1;
    }
    if (d != 0 && container_->scaleX() != d) {
        container_->setScaleX(d);
        if (current_) current_->setX(d == 1 ? data_->shift_x_left : data_->shift_x_right);
    }
    // Follows the turn because the death effect picks its x shift from the container's scale.
    if (entity->dead()) setAnimation(ANIM_DIE, false);
    DynamicViewObject::updateView();
}

void EnemyViewObject::setAmbientSoundVolume() {
    auto* entity = monster();
    const double proximity = entity->proximityToVevad();
    // The proximity is a squared distance, so the range of 40000 is 200 units. The volume falls
    // with the square: at 100 units it is 1 - 10000 / 40000 = 0.75, at 200 it is 0.
    if (ambient_ && (proximity > AMBIENT_RANGE_SQUARED || entity->dead())) {
        stopSound();
        return;
    }
    if (entity->dead() || proximity > AMBIENT_RANGE_SQUARED) return;
    if (!ambient_ && context_.sound != nullptr) {
        ambient_ = context_.sound->playSound(ambientName_);
    }
    if (ambient_) ambient_->setVolume(1 - proximity / AMBIENT_RANGE_SQUARED);
}

void EnemyViewObject::stopSound() {
    if (ambient_) ambient_->stop();
    ambient_.reset();
}

// The halves of the death and their tweens, made with the view: a monster killed in the middle of the
// level makes nothing. One death uses them; a later one (after a stopped death) makes its own.
void EnemyViewObject::prepareDeath() {
    // Set before the early return, so a view without a clock or particles also counts as prepared.
    // Needs typeNumber_ and container_.
    deathPrepared_ = true;
    if (context_.clock == nullptr || !context_.particles()) return;
    const std::string prefix = "monsterdie" + std::to_string(typeNumber_ + 1);
    preparedUpper_ = namedImage(prefix + "_up", "the monster's death");
    preparedLower_ = namedImage(prefix + "_down", "the monster's death");
    container_->reserveChildren(static_cast<std::size_t>(container_->numChildren()) + 2);
    for (auto [image, tween] : {std::pair{&preparedUpper_, &upperTween_}, std::pair{&preparedLower_, &lowerTween_}}) {
        if (!*image) continue;
        *tween = std::make_shared<platform::Tween>(*image, 1.0, platform::Transitions::EASE_OUT_CUBIC);
        (*tween)->animate("y", 0).fadeTo(0);  // room for the two properties the death animates
    }
}

void EnemyViewObject::makeDieMonsterAnimation() {
    // Set first: from the next update on, updateView() stops before it moves or turns the view.
    dying_ = true;
    if (context_.clock == nullptr) return;
    auto* self = this;
    if (!context_.particles()) {
        dieDelay_ = context_.clock->delayCall([self] { self->reportRemoval(); }, 1.0);
        return;
    }
    if (!deathPrepared_) prepareDeath();
    deathPrepared_ = false;
    upper_ = std::move(preparedUpper_);
    lower_ = std::move(preparedLower_);
    // Takes the prepared tween out of its member, or makes one if there is none. Afterwards the
    // member is null and the clock holds the tween, which is why stopDeath() finds running tweens
    // by their picture.
    auto tweenOf = [this](std::shared_ptr<platform::Tween>& kept, const std::shared_ptr<platform::Image>& image) {
        auto tween = std::move(kept);
        if (tween) {
            tween->reset(image, 1.0, platform::Transitions::EASE_OUT_CUBIC);
        } else {
            tween = std::make_shared<platform::Tween>(image, 1.0, platform::Transitions::EASE_OUT_CUBIC);
        }
        context_.clock->add(tween);
        return tween;
    };
    const double asf = context_.assetScale();
    const double x = container_->scaleX() == 1 ? data_->shift_x_die_left : data_->shift_x_die_right;
    // Cut to a whole number: at asset scale 2 the lower half sinks by 100 and the upper half rises
    // by 100, both fading out.
    const double move = static_cast<int>(MONSTER_DIE_MOVE_TO_Y * asf);
    if (lower_) {
        // The lower half starts right under the upper one, or at the top when there is no upper
        // half.
        lower_->setPosition(x, data_->shift_y + (upper_ ? upper_->height() : 0));
        container_->addChild(lower_);
        tweenOf(lowerTween_, lower_)->animate("y", lower_->y() + move).fadeTo(0);
    }
    if (upper_) {
        upper_->setPosition(x, data_->shift_y);
        container_->addChild(upper_);
        auto tween = tweenOf(upperTween_, upper_);
        tween->animate("y", upper_->y() - move).fadeTo(0);
        // Only the upper half's tween reports, so two halves don't report the removal twice.
        tween->setOnComplete([self] { self->reportRemoval(); });
    } else {
        // Without the upper half, its second still ends the death.
        dieDelay_ = context_.clock->delayCall([self] { self->reportRemoval(); }, 1.0);
    }
}

// The tween's end and the delayed call hold a bare pointer to this view, so both are taken off the
// clock before it goes. The tweens are looked up by picture, so this comes before the pictures are
// released.
void EnemyViewObject::stopDeath() {
    if (context_.clock != nullptr) {
        if (upper_) context_.clock->removeTweens(upper_);
        if (lower_) context_.clock->removeTweens(lower_);
    }
    for (auto* picture : {&upper_, &lower_, &preparedUpper_, &preparedLower_}) releaseImage(*picture);
    upperTween_.reset();
    lowerTween_.reset();
    if (dieDelay_) dieDelay_->cancel();
    dieDelay_.reset();
}

// Only the current clip: the warning particles and the death go on.
std::vector<std::shared_ptr<platform::IAnimatable>> EnemyViewObject::pausable() const { return {current_}; }

void EnemyViewObject::destroy() {
    // current_ is the same clip as run_ or hide_; it is stopped and let go before those two are
    // released.
    if (current_) {
        current_->stop();
        current_->removeFromParent();
        takeOffClock(current_.get());
    }
    current_.reset();
    stopSound();
    releaseClip(run_);
    releaseClip(hide_);
    if (warning_) warning_->stop();
    releaseParticles(warning_);
    stopDeath();
    if (model_ != nullptr) model_->removeAllListeners(this);
    container_.reset();
    DynamicViewObject::destroy();
}

}  // namespace quorvale::view
