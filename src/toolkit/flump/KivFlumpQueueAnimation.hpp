#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"

namespace quorvale {

class IKivFlumpAnimationMaster;

namespace flump {
class Movie;
}

// A container that plays movies of one library one after another, each once: showByType(name) plays
// that movie; a subclass may queue more names in processQueue's place. Made by create() (two-phase:
// init() runs after construction so a subclass's override is reached).
class KivFlumpQueueAnimation : public platform::Sprite {
public:
    template <class T = KivFlumpQueueAnimation, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto made = std::shared_ptr<T>(new T(std::forward<Args>(args)...));
        made->init();
        return made;
    }
    ~KivFlumpQueueAnimation() override;

    void showByType(const std::string& type);
    virtual void destroy();

    const std::string& libraryId() const { return libraryId_; }
    // The movie shown, or nullptr.
    const std::shared_ptr<flump::Movie>& animation() const { return animation_; }

protected:
    // service: the animation-library service; nullptr: the registry's.
    explicit KivFlumpQueueAnimation(std::string libraryId, IKivFlumpAnimationMaster* service = nullptr);

    virtual void init();
    virtual void processQueue();
    virtual void internalShowByType(const std::string& type);
    virtual void onAnimationReady(std::shared_ptr<flump::Movie> movie);
    virtual void removeAnimation();
    virtual void onMovieComplete(platform::Event& event);

    IKivFlumpAnimationMaster* service() const;

    std::string libraryId_;
    std::deque<std::string> queue_;
    std::string type_;
    std::shared_ptr<flump::Movie> animation_;

private:
    IKivFlumpAnimationMaster* service_;
};

}  // namespace quorvale
