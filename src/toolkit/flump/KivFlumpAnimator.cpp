/*
 * Loads one library on demand and hands movies from it to the callbacks that asked for them. A
 * request is answered at once when the outcome of the load is known, and otherwise waits in lists
 * keyed by movie name. startLoad reads the zip, its future ends in onLoadSucceeded or
 * onLoadFailed, and both lead to answerWaiting, which empties the lists. Pausing holds new
 * requests back, and resuming either answers them or loads again. Since callbacks may re-enter or
 * release this object, methods that run them first take a shared pointer to it.
 */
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
    : assetName_(std::move(assetName)), assets_(assets), status_(KivFlumpAnimatorStatusType::NONE) {}

KivFlumpAnimator::~KivFlumpAnimator() {
    if (library_ && !library_->isDisposed()) library_->dispose();
}

IKivAssetManager* KivFlumpAnimator::assets() const {
    return assets_ != nullptr ? assets_ : CommonManager::instance().assetManager();
}

// Counts only the requests still in the lists; those already taken into answering_ are left out.
std::size_t KivFlumpAnimator::waitingCount() const {
    std::size_t n = 0;
    for (const auto& [name, list] : callBacksByName_) n += list.size();
    return n;
}

void KivFlumpAnimator::loadAnimation(const std::string& mcName, const void* owner, FlumpMovieCallback callBack) {
    if (!callBack || owner == nullptr || destroyed_) return;
    auto request = std::make_shared<Request>(Request{mcName, owner, std::move(callBack)});
    // The pause is checked before the status, so even a library that is ready gives no answers
    // until resume().
    if (paused_) {
        callBacksByName_[mcName].push_back(std::move(request));
        return;
    }
    if (status_ == KivFlumpAnimatorStatusType::CREATED) {
        const auto self = shared_from_this();
        request->callBack(makeMovie(mcName));
    } else if (status_ == KivFlumpAnimatorStatusType::NONE) {
        // Queued before the load starts, because startLoad can fail immediately when there is no
        // zip and then answers the lists at once.
        callBacksByName_[mcName].push_back(std::move(request));
        startLoad();
    } else if (status_ == KivFlumpAnimatorStatusType::LOADING) {
        callBacksByName_[mcName].push_back(std::move(request));
    } else {
        // After a failure the answer is nullptr without another attempt; only resume() starts a
        // new load.
        const auto self = shared_from_this();
        request->callBack(nullptr);
    }
}

// Withdraws matching requests. Waiting ones are erased, while those in answering_ are only
// flagged: answerWaiting is looping over its own copy of them and skips each flagged one when it
// gets there.
void KivFlumpAnimator::cancelWhere(const std::function<bool(const Request&)>& match) {
    for (auto& [name, list] : callBacksByName_) {
        for (auto& r : list) {
            if (match(*r)) r->cancelled = true;
        }
        std::erase_if(list, [](const auto& r) { return r->cancelled; });
    }
    std::erase_if(callBacksByName_, [](const auto& entry) { return entry.second.empty(); });
    for (auto& r : answering_) {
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
    paused_ = true;
    // This flag belongs to the loader class, not to one animator, so it affects loads of other
    // libraries too.
    flump::LibraryLoader::paused = true;
    Trace::line("LibraryLoader.paused = true");
}

void KivFlumpAnimator::resume() {
    paused_ = false;
    flump::LibraryLoader::paused = false;
    Trace::line("LibraryLoader.paused = false");
    if (destroyed_) return;
    if (library_) {
        answerWaiting();
    } else {
        // Reached after a failure, before any load, and also while a load is still running. In the
        // last case two loads overlap, and loader_ identifies the newer one.
        startLoad();
    }
}

void KivFlumpAnimator::startLoad() {
    status_ = KivFlumpAnimatorStatusType::LOADING;
    IKivAssetManager* manager = assets();
    const std::string* zip = manager != nullptr ? manager->getZip(assetName_) : nullptr;
    if (zip == nullptr) {
        // With no load to refer to, the failure is reported with a null id, which skips the check
        // for an outdated load in onLoadFailed.
        loader_.reset();
        onLoadFailed(nullptr, "no zip '" + assetName_ + "' in the asset manager");
        return;
    }
    auto load = flump::LibraryLoader::loadBytes(*zip);
    loader_ = load;
    // The handlers hold the animator weakly, so a running load does not prolong its life. The raw
    // future pointer serves only as an identity to compare with loader_ and is not dereferenced.
    std::weak_ptr<KivFlumpAnimator> weak = weak_from_this();
    const flump::Future* id = load.get();
    load->succeeded().connect([weak, id](const std::any& value) {
        auto library = std::any_cast<std::shared_ptr<flump::Library>>(value);
        auto self = weak.lock();
        if (!self || self->destroyed_) {
            library->dispose();  // nobody can receive it
            return;
        }
        self->onLoadSucceeded(id, library);
    });
    load->failed().connect([weak, id](const std::string& error) {
        auto self = weak.lock();
        if (self && !self->destroyed_) self->onLoadFailed(id, error);
    });
}

// Decides whether an arriving library is kept. The two early exits leave the zip in the asset
// manager, since a repeated load has to read it again; it is removed only once a library is
// accepted.
void KivFlumpAnimator::onLoadSucceeded(const flump::Future* load, const std::shared_ptr<flump::Library>& library) {
    const auto self = shared_from_this();
    if (paused_) {
        library->dispose();  // the load that the resume starts takes its place
        return;
    }
    if (library->atlasesSkipped()) {
        // Read while the application was in the background: its movies could not show their images.
        library->dispose();
        // Reloads only if this was the newest load and no library is held; otherwise the held
        // library or the newer load serves the waiting requests.
        if (!library_ && loader_.get() == load) startLoad();
        return;
    }
    if (IKivAssetManager* manager = assets()) manager->removeZip(assetName_);
    // Status and library are both set before answering, because answerWaiting makes movies only in
    // the created state.
    status_ = KivFlumpAnimatorStatusType::CREATED;
    if (library_ && library_ != library && !library_->isDisposed()) library_->dispose();
    library_ = library;
    answerWaiting();
}

void KivFlumpAnimator::onLoadFailed(const flump::Future* load, const std::string& error) {
    Trace::warning("[Flump] library '" + assetName_ + "' cannot be loaded: " + error);
    // A held library stays, and an earlier load that fails while a later one runs leaves the answer
    // to the later one.
    if (library_) return;
    // If load A was replaced by load B after a resume, A's failure ends here and the requests wait
    // for B.
    if (load != nullptr && loader_.get() != load) return;
    const auto self = shared_from_this();
    if (IKivAssetManager* manager = assets()) manager->removeZip(assetName_);
    status_ = KivFlumpAnimatorStatusType::FAILED;
    // While paused the requests stay queued; resume() finds no library and tries the load again.
    if (!paused_) answerWaiting();
}

// Turns a failed creation into nullptr plus a warning, so one bad movie name does not stop the
// other answers.
std::shared_ptr<flump::Movie> KivFlumpAnimator::makeMovie(const std::string& mcName) {
    if (!library_ || library_->isDisposed()) return nullptr;
    try {
        return library_->createMovie(mcName);
    } catch (const std::exception& e) {
        Trace::warning("[Flump] library '" + assetName_ + "': " + e.what());
        return nullptr;
    }
}

// Answers the requests waiting at this moment, in order of movie name and then of arrival:
// requests for b, a, b are answered a, b, b. The lists are emptied first, so requests added by a
// callback do not disturb the loop.
void KivFlumpAnimator::answerWaiting() {
    const auto self = shared_from_this();
    std::vector<std::shared_ptr<Request>> batch;
    for (auto& [name, list] : callBacksByName_) {
        for (auto& r : list) batch.push_back(r);
    }
    callBacksByName_.clear();
    // Appended rather than assigned, since a callback can lead to a nested call while an outer
    // batch is still listed here.
    answering_.insert(answering_.end(), batch.begin(), batch.end());

    std::exception_ptr first;
    for (const auto& request : batch) {
        // A callback may have destroyed the animator, and the rest of the batch then gets no
        // answer.
        if (destroyed_) break;
        if (request->cancelled) continue;
        request->cancelled = true;  // answered once
        auto movie = status_ == KivFlumpAnimatorStatusType::CREATED ? makeMovie(request->mcName) : nullptr;
        try {
            request->callBack(std::move(movie));
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    // Removes just this batch; entries of an enclosing call must stay so that they can still be
    // cancelled.
    std::erase_if(answering_, [&](const auto& r) { return std::find(batch.begin(), batch.end(), r) != batch.end(); });
    if (first) std::rethrow_exception(first);
}

// Ends the animator for good: destroyed_ is not reset, so later requests are ignored. Pending
// requests are dropped without an answer, and a library that a running load still delivers is
// disposed by the success handler.
void KivFlumpAnimator::destroy() {
    destroyed_ = true;
    for (auto& [name, list] : callBacksByName_) {
        for (auto& r : list) r->cancelled = true;
    }
    for (auto& r : answering_) r->cancelled = true;
    callBacksByName_.clear();
    loader_.reset();
    status_ = KivFlumpAnimatorStatusType::NONE;
    if (library_) {
        if (!library_->isDisposed()) library_->dispose();
        library_.reset();
    }
}

}  // namespace quorvale
