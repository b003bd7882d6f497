#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "toolkit/flump/KivFlumpAnimator.hpp"

namespace quorvale {

class IKivAssetManager;

// The animation-library service (registry slot flumpAnimation): one KivFlumpAnimator per library
// name, all paused together while the application is in the background.
class KivFlumpAnimationMaster : public IKivFlumpAnimationMaster {
public:
    // assets: where the libraries' zips are; nullptr: the registry's asset manager.
    explicit KivFlumpAnimationMaster(IKivAssetManager* assets = nullptr);
    ~KivFlumpAnimationMaster() override;

    void loadAnimation(const std::string& assetName, const std::string& mcName, const void* owner,
                       FlumpMovieCallback callBack) override;
    void removeCallBackByName(const std::string& assetName, const std::string& mcName, const void* owner) override;
    void removeCallBack(const std::string& assetName, const void* owner) override;
    void disposeAnimator(const std::string& assetName) override;
    void destroy() override;
    void deactivate() override;
    void activate() override;

    bool isActivated() const { return activated_; }
    // The library's animator, or nullptr.
    std::shared_ptr<KivFlumpAnimator> animator(const std::string& assetName) const;

private:
    IKivAssetManager* assets_;
    std::map<std::string, std::shared_ptr<KivFlumpAnimator>> animators_;
    bool activated_ = true;
};

}  // namespace quorvale
