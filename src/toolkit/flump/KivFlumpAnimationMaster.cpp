#include "toolkit/flump/KivFlumpAnimationMaster.hpp"

#include <exception>
#include <vector>

namespace quorvale {

KivFlumpAnimationMaster::KivFlumpAnimationMaster(IKivAssetManager* assets) : _assets(assets) {}

KivFlumpAnimationMaster::~KivFlumpAnimationMaster() { destroy(); }

std::shared_ptr<KivFlumpAnimator> KivFlumpAnimationMaster::animator(const std::string& assetName) const {
    auto it = _animators.find(assetName);
    return it == _animators.end() ? nullptr : it->second;
}

void KivFlumpAnimationMaster::loadAnimation(const std::string& assetName, const std::string& mcName, const void* owner,
                                            FlumpMovieCallback callBack) {
    if (!callBack || owner == nullptr) return;
    auto& slot = _animators[assetName];
    if (!slot) slot = std::make_shared<KivFlumpAnimator>(assetName, _assets);
    const auto animator = slot;  // the map may change inside the answer
    if (!_activated) animator->pause();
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
    auto it = _animators.find(assetName);
    if (it == _animators.end()) return;
    const auto animator = it->second;
    _animators.erase(it);
    animator->destroy();
}

void KivFlumpAnimationMaster::destroy() {
    auto animators = std::move(_animators);
    _animators.clear();
    for (auto& [name, animator] : animators) animator->destroy();
}

void KivFlumpAnimationMaster::deactivate() {
    _activated = false;
    for (auto& [name, animator] : _animators) animator->pause();
}

void KivFlumpAnimationMaster::activate() {
    _activated = true;
    // Answers run inside; they may dispose libraries or request new ones.
    std::vector<std::shared_ptr<KivFlumpAnimator>> animators;
    for (auto& [name, animator] : _animators) animators.push_back(animator);
    std::exception_ptr first;
    for (auto& animator : animators) {
        if (this->animator(animator->assetName()) != animator) continue;
        try {
            animator->resume();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace quorvale
