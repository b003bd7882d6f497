#include "toolkit/flump/KivFlumpAnimator.hpp"

#include <algorithm>
#include <exception>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "toolkit/flump/KivFlumpAnimatorStatusType.hpp"
#include "toolkit/flump/Library.hpp"
#include "toolkit/flump/LibraryLoader.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

KivFlumpAnimator::KivFlumpAnimator(std::string assetName, IKivAssetManager* assets)
    : _assetName(std::move(assetName)), _assets(assets), _status(KivFlumpAnimatorStatusType::NONE) {}

KivFlumpAnimator::~KivFlumpAnimator() {
    if (_library && !_library->isDisposed()) _library->dispose();
}

IKivAssetManager* KivFlumpAnimator::assets() const {
    return _assets != nullptr ? _assets : CommonManager::instance().assetManager();
}

std::size_t KivFlumpAnimator::waitingCount() const {
    std::size_t n = 0;
    for (const auto& [name, list] : _callBacksByName) n += list.size();
    return n;
}

void KivFlumpAnimator::loadAnimation(const std::string& mcName, const void* owner, FlumpMovieCallback callBack) {
    if (!callBack || owner == nullptr || _destroyed) return;
    auto request = std::make_shared<Request>(Request{mcName, owner, std::move(callBack)});
    if (_paused) {
        _callBacksByName[mcName].push_back(std::move(request));
        return;
    }
    if (_status == KivFlumpAnimatorStatusType::CREATED) {
        const auto self = shared_from_this();
        request->callBack(makeMovie(mcName));
    } else if (_status == KivFlumpAnimatorStatusType::NONE) {
        _callBacksByName[mcName].push_back(std::move(request));
        startLoad();
    } else if (_status == KivFlumpAnimatorStatusType::LOADING) {
        _callBacksByName[mcName].push_back(std::move(request));
    } else {
        const auto self = shared_from_this();
        request->callBack(nullptr);
    }
}

void KivFlumpAnimator::cancelWhere(const std::function<bool(const Request&)>& match) {
    for (auto& [name, list] : _callBacksByName) {
        for (auto& r : list) {
            if (match(*r)) r->cancelled = true;
        }
        std::erase_if(list, [](const auto& r) { return r->cancelled; });
    }
    std::erase_if(_callBacksByName, [](const auto& entry) { return entry.second.empty(); });
    for (auto& r : _answering) {
        if (match(*r)) r->cancelled = true;
    }
}

void KivFlumpAnimator::removeCallBackByName(const std::string& mcName, const void* owner) {
    if (owner == nullptr) return;
    cancelWhere([&](const Request& r) { return r.owner == owner && r.mcName == mcName; });
}

void KivFlumpAnimator::removeCallBack(const void* owner) {
    if (owner == nullptr) return;
    cancelWhere([&](const Request& r) { return r.owner == owner; });
}

void KivFlumpAnimator::pause() {
    _paused = true;
    flump::LibraryLoader::paused = true;
    Trace::line("LibraryLoader.paused = true");
}

void KivFlumpAnimator::resume() {
    _paused = false;
    flump::LibraryLoader::paused = false;
    Trace::line("LibraryLoader.paused = false");
    if (_destroyed) return;
    if (_library) {
        answerWaiting();
    } else {
        startLoad();
    }
}

void KivFlumpAnimator::startLoad() {
    _status = KivFlumpAnimatorStatusType::LOADING;
    IKivAssetManager* manager = assets();
    const std::string* zip = manager != nullptr ? manager->getZip(_assetName) : nullptr;
    if (zip == nullptr) {
        _loader.reset();
        onLoadFailed(nullptr, "no zip '" + _assetName + "' in the asset manager");
        return;
    }
    auto load = flump::LibraryLoader::loadBytes(*zip);
    _loader = load;
    std::weak_ptr<KivFlumpAnimator> weak = weak_from_this();
    const flump::Future* id = load.get();
    load->succeeded().connect([weak, id](const std::any& value) {
        auto library = std::any_cast<std::shared_ptr<flump::Library>>(value);
        auto self = weak.lock();
        if (!self || self->_destroyed) {
            library->dispose();  // nobody can receive it
            return;
        }
        self->onLoadSucceeded(id, library);
    });
    load->failed().connect([weak, id](const std::string& error) {
        auto self = weak.lock();
        if (self && !self->_destroyed) self->onLoadFailed(id, error);
    });
}

void KivFlumpAnimator::onLoadSucceeded(const flump::Future* load, const std::shared_ptr<flump::Library>& library) {
    const auto self = shared_from_this();
    if (_paused) {
        library->dispose();  // the load that the resume starts takes its place
        return;
    }
    if (library->atlasesSkipped()) {
        // Read while the application was in the background: its movies could not show their images.
        library->dispose();
        if (!_library && _loader.get() == load) startLoad();
        return;
    }
    if (IKivAssetManager* manager = assets()) manager->removeZip(_assetName);
    _status = KivFlumpAnimatorStatusType::CREATED;
    if (_library && _library != library && !_library->isDisposed()) _library->dispose();
    _library = library;
    answerWaiting();
}

void KivFlumpAnimator::onLoadFailed(const flump::Future* load, const std::string& error) {
    Trace::warning("[Flump] library '" + _assetName + "' cannot be loaded: " + error);
    // A held library stays, and an earlier load that fails while a later one runs leaves the answer
    // to the later one.
    if (_library) return;
    if (load != nullptr && _loader.get() != load) return;
    const auto self = shared_from_this();
    if (IKivAssetManager* manager = assets()) manager->removeZip(_assetName);
    _status = KivFlumpAnimatorStatusType::FAILED;
    if (!_paused) answerWaiting();
}

std::shared_ptr<flump::Movie> KivFlumpAnimator::makeMovie(const std::string& mcName) {
    if (!_library || _library->isDisposed()) return nullptr;
    try {
        return _library->createMovie(mcName);
    } catch (const std::exception& e) {
        Trace::warning("[Flump] library '" + _assetName + "': " + e.what());
        return nullptr;
    }
}

void KivFlumpAnimator::answerWaiting() {
    const auto self = shared_from_this();
    std::vector<std::shared_ptr<Request>> batch;
    for (auto& [name, list] : _callBacksByName) {
        for (auto& r : list) batch.push_back(r);
    }
    _callBacksByName.clear();
    _answering.insert(_answering.end(), batch.begin(), batch.end());

    std::exception_ptr first;
    for (const auto& request : batch) {
        if (_destroyed) break;
        if (request->cancelled) continue;
        request->cancelled = true;  // answered once
        auto movie = _status == KivFlumpAnimatorStatusType::CREATED ? makeMovie(request->mcName) : nullptr;
        try {
            request->callBack(std::move(movie));
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    std::erase_if(_answering, [&](const auto& r) { return std::find(batch.begin(), batch.end(), r) != batch.end(); });
    if (first) std::rethrow_exception(first);
}

void KivFlumpAnimator::destroy() {
    _destroyed = true;
    for (auto& [name, list] : _callBacksByName) {
        for (auto& r : list) r->cancelled = true;
    }
    for (auto& r : _answering) r->cancelled = true;
    _callBacksByName.clear();
    _loader.reset();
    _status = KivFlumpAnimatorStatusType::NONE;
    if (_library) {
        if (!_library->isDisposed()) _library->dispose();
        _library.reset();
    }
}

}  // namespace quorvale
