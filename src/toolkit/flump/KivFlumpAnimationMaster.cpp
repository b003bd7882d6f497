/*
 * Routes each request for a movie to the animator of its library, made on the first request for
 * that name and shared by later ones. The animators live in a map, and disposing one takes it out
 * of the map before destroying it. Background and foreground switches are passed on to each
 * animator in the map. Callbacks can run inside these calls and change the map, so the code works
 * on local copies where that could happen.
 */
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"

#include <exception>
#include <vector>

namespace quorvale {

KivFlumpAnimationMaster::KivFlumpAnimationMaster(IKivAssetManager* assets) : assets_(assets) {}

KivFlumpAnimationMaster::~KivFlumpAnimationMaster() { destroy(); }

std::shared_ptr<KivFlumpAnimator> KivFlumpAnimationMaster::animator(const std::string& assetName) const {
    auto it = animators_.find(assetName);
    return it == animators_.end() ? nullptr : it->second;
}

void KivFlumpAnimationMaster::loadAnimation(const std::string& assetName, const std::string& mcName, const void* owner,
                                            FlumpMovieCallback callBack) {
    if (!callBack || owner == nullptr) return;
    auto& slot = animators_[assetName];
    if (!slot) slot = std::make_shared<KivFlumpAnimator>(assetName, assets_);
    const auto animator = slot;  // the map may change inside the answer
    // An animator that is paused before the request arrives queues it instead of starting a load;
    // activate() then resumes it.
    if (!activated_) animator->pause();
    animator->loadAnimation(mcName, owner, std::move(callBack));
}

void KivFlumpAnimationMaster::removeCallBackByName(const std::string& assetName, const std::string& mcName,
                                                   const void* owner) {
    if (owner == nullptr) return;
    if (auto a = animator(assetName)) a->removeCallBackByName(mcName, owner);
}

void KivFlumpAnimationMaster::removeCallBack(const std::string& assetName, const void* owner) {
    if (owner == nullptr) return;
    if (auto a = animator(assetName)) a->removeCallBack(owner);
}

void KivFlumpAnimationMaster::disposeAnimator(const std::string& assetName) {
    auto it = animators_.find(assetName);
    if (it == animators_.end()) return;
    const auto animator = it->second;
    // Erased first, so a request for this name from now on gets a fresh animator; the local
    // pointer keeps the old one alive through destroy().
    animators_.erase(it);
    animator->destroy();
}

void KivFlumpAnimationMaster::destroy() {
    auto animators = std::move(animators_);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    animators_.clear();
    for (auto& [name, animator] : animators) animator->destroy();
}

void KivFlumpAnimationMaster::deactivate() {
    activated_ = false;
    for (auto& [name, animator] : animators_) animator->pause();
}

void KivFlumpAnimationMaster::activate() {
    // Set before the resumes, so that a library first requested inside an answer starts loading at
    // once.
    activated_ = true;
    // Answers run inside; they may dispose libraries or request new ones.
    std::vector<std::shared_ptr<KivFlumpAnimator>> animators;
    for (auto& [name, animator] : animators_) animators.push_back(animator);
    std::exception_ptr first;
    for (auto& animator : animators) {
        // An earlier answer may have disposed this animator or put a new one under its name; the
        // copy must then not be resumed.
        if (this->animator(animator->assetName()) != animator) continue;
        try {
            animator->resume();
        } catch (...) {
            // One throwing callback does not keep the remaining libraries paused; the first
            // exception is passed on after the loop.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace quorvale
