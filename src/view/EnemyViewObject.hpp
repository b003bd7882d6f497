#pragma once

#include <memory>
#include <string>

#include "engine/core/ReusedEvent.hpp"
#include "view/DynamicViewObject.hpp"
#include "view/MonsterViewData.hpp"

namespace quorvale {
class ISoundClipChannel;
}
namespace quorvale::engine {
class Monster;
}
namespace quorvale::platform {
class DelayedCall;
class Image;
class MovieClip;
class ParticleSystem;
class Sprite;
class Tween;
}  // namespace quorvale::platform

namespace quorvale::view {

// A monster: its looping clip turned toward its motion, an ambient sound that grows as the ninja comes
// near, the teleporting monster's hide and show clips and arrival warning, and a short death effect
// after which the view reports its removal.
//
// The teleporting monster waits for an answer ("monsterevent.change_state_end") to each hide and
// show; the view always gives one: when its clip ends, or at once (traced) when there is no clip to
// play. Nothing answers after destroy().
class EnemyViewObject : public DynamicViewObject {
public:
    static inline const std::string ANIM_RUN = "monster.anim.run";
    static inline const std::string ANIM_RUN_REVERSED = "monster.anim.run.reversed";
    static inline const std::string ANIM_DIE = "monster.anim.die";
    static constexpr int TELEPORTING_MONSTER_PAR_SHIFT = 25;
    static constexpr int MONSTER_DIE_MOVE_TO_Y = 50;
    // Squared distance to the ninja within which the ambient sound plays.
    static constexpr double AMBIENT_RANGE_SQUARED = 40000;
    // Every clip starts on its second frame.
    static constexpr int MIN_CLIP_FRAMES = 2;

    using DynamicViewObject::DynamicViewObject;
    void updateView() override;
    void stopSound() override;
    void destroy() override;

    const MonsterViewDataBase* data() const { return data_.get(); }
    const std::string& currentAnimation() const { return currentName_; }
    const std::shared_ptr<platform::MovieClip>& currentClip() const { return current_; }
    const std::shared_ptr<platform::MovieClip>& runClip() const { return run_; }
    const std::shared_ptr<platform::MovieClip>& hideClip() const { return hide_; }
    const std::shared_ptr<platform::ParticleSystem>& warning() const { return warning_; }
    const std::shared_ptr<ISoundClipChannel>& ambient() const { return ambient_; }
    const std::shared_ptr<platform::Image>& upperHalf() const { return upper_; }
    const std::shared_ptr<platform::Image>& lowerHalf() const { return lower_; }

protected:
    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    engine::Monster* monster() const;
    bool teleports() const;
    std::shared_ptr<platform::MovieClip> makeClip(bool reversed);
    void setAnimation(const std::string& name, bool once);
    void onClipComplete();
    void answer();
    void onChangeState(const std::string& state);
    void setAmbientSoundVolume();
    void prepareDeath();
    void makeDieMonsterAnimation();
    void stopDeath();

    std::unique_ptr<MonsterViewDataBase> data_;
    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::MovieClip> run_;
    std::shared_ptr<platform::MovieClip> hide_;
    std::shared_ptr<platform::MovieClip> current_;
    std::string currentName_;
    std::shared_ptr<platform::ParticleSystem> warning_;
    std::shared_ptr<ISoundClipChannel> ambient_;
    std::shared_ptr<platform::Image> upper_;
    std::shared_ptr<platform::Image> lower_;
    std::shared_ptr<platform::DelayedCall> dieDelay_;
    std::shared_ptr<platform::Image> preparedUpper_;
    std::shared_ptr<platform::Image> preparedLower_;
    std::shared_ptr<platform::Tween> upperTween_;
    std::shared_ptr<platform::Tween> lowerTween_;
    bool deathPrepared_ = false;
    std::string ambientName_;  // its sound's name, made with the view
    static const std::string& stateEndType();
    engine::ReusedEvent stateEnd_{stateEndType()};  // the answer to a state change, sent again each time
    int typeNumber_ = 0;
    bool dying_ = false;
};

}  // namespace quorvale::view
