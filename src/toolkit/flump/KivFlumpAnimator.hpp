#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

class IKivAssetManager;

namespace flump {
class Future;
class Library;
}  // namespace flump

// One library of the animation-library service: loads it from the zip the asset manager holds, keeps
// the requests that wait for it, and answers them.
//
// Status "none" → "loading" on the first request, then "created" or "failed". While paused every
// request waits; resuming answers the waiting requests when a library is held and otherwise loads
// again. A library that arrives while paused is dropped, and so is one loaded while atlases were being
// skipped (it would hold no images). A library that replaces another (a second load started by a
// resume) disposes the one before it; movies made from that one keep their textures while they live.
// A request for a movie the library lacks is answered with nullptr.
//
// Held by std::shared_ptr (the load's answers hold it weakly). Callbacks may cancel, request,
// dispose the library or destroy the service while they are being answered.
class KivFlumpAnimator : public platform::EventDispatcher, public std::enable_shared_from_this<KivFlumpAnimator> {
public:
    // assets: the asset manager holding the library's zip; nullptr: the registry's, at each use.
    KivFlumpAnimator(std::string assetName, IKivAssetManager* assets = nullptr);
    ~KivFlumpAnimator() override;

    void loadAnimation(const std::string& mcName, const void* owner, FlumpMovieCallback callBack);
    void removeCallBackByName(const std::string& mcName, const void* owner);
    void removeCallBack(const void* owner);
    void pause();
    void resume();
    void destroy();

    const std::string& assetName() const { return assetName_; }
    const std::string& status() const { return status_; }
    bool paused() const { return paused_; }
    const std::shared_ptr<flump::Library>& library() const { return library_; }
    // Requests waiting for an answer.
    std::size_t waitingCount() const;

private:
    struct Request {
        std::string mcName;
        const void* owner;
        FlumpMovieCallback callBack;
        bool cancelled = false;
    };

    IKivAssetManager* assets() const;
    void startLoad();
    void onLoadSucceeded(const flump::Future* load, const std::shared_ptr<flump::Library>& library);
    void onLoadFailed(const flump::Future* load, const std::string& error);
    void answerWaiting();
    std::shared_ptr<flump::Movie> makeMovie(const std::string& mcName);
    void cancelWhere(const std::function<bool(const Request&)>& match);

    std::string assetName_;
    IKivAssetManager* assets_;
    std::string status_;
    bool paused_ = false;
    bool destroyed_ = false;
    std::map<std::string, std::vector<std::shared_ptr<Request>>> callBacksByName_;
    std::vector<std::shared_ptr<Request>> answering_;  // taken from the waiting lists, being answered
    std::shared_ptr<flump::Library> library_;
    std::shared_ptr<flump::Future> loader_;
};

}  // namespace quorvale
