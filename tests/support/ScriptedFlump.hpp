// The animation service as a widget sees it, scripted: one made-up library answers for every library
// name (or for one only); a request is answered at once, later (answer()) or with none. Like the real
// service, a movie name the library lacks is answered with none.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "toolkit/flump/Library.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::testing {

class ScriptedFlump : public IKivFlumpAnimationMaster {
public:
    enum class Mode { AtOnce, Later, Missing };
    Mode mode = Mode::AtOnce;
    // Movie names answered with none.
    std::set<std::string> missing;
    // When set, requests for any other library are ignored (never answered).
    std::string onlyLibrary;

    struct Request {
        std::string library;
        std::string movie;
        const void* owner;
        FlumpMovieCallback callBack;
        bool done = false;  // answered or withdrawn
    };
    std::vector<Request> requests;
    // Requests withdrawn by their owner before an answer.
    int withdrawals = 0;
    // The libraries disposed, in order.
    std::vector<std::string> disposed;
    // Every movie handed out, to check that the widget let go of them.
    std::vector<std::weak_ptr<flump::Movie>> made;

    explicit ScriptedFlump(std::shared_ptr<flump::Library> library, Mode answering = Mode::AtOnce)
        : mode(answering), library_(std::move(library)) {
        for (const auto& name : library_->movieSymbols()) names_.insert(name);
    }

    void loadAnimation(const std::string& library, const std::string& mcName, const void* owner,
                       FlumpMovieCallback callBack) override {
        if (!onlyLibrary.empty() && library != onlyLibrary) return;
        requests.push_back({library, mcName, owner, std::move(callBack)});
        if (mode != Mode::Later) answer();
    }
    // Answers every request still waiting, in order (also those made while answering).
    void answer() {
        for (std::size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].done) continue;
            requests[i].done = true;
            auto call = requests[i].callBack;
            call(make(requests[i].movie));
        }
    }
    std::size_t waiting() const {
        std::size_t n = 0;
        for (const auto& r : requests) n += r.done ? 0 : 1;
        return n;
    }
    // The movie names asked for in that library, in order.
    std::vector<std::string> asked(const std::string& library) const {
        std::vector<std::string> names;
        for (const auto& r : requests)
            if (r.library == library) names.push_back(r.movie);
        return names;
    }
    // Movies handed out that someone still holds and that are not disposed.
    int moviesAlive() const {
        int n = 0;
        for (const auto& weak : made) {
            auto movie = weak.lock();
            n += movie && !movie->isDisposed() ? 1 : 0;
        }
        return n;
    }
    // The movie an answer would hand out now (none when missing), for a test that answers by hand.
    std::shared_ptr<flump::Movie> make(const std::string& name) {
        if (mode == Mode::Missing || missing.count(name) || !names_.count(name)) return nullptr;
        auto movie = library_->createMovie(name);
        made.push_back(movie);
        return movie;
    }
    void removeCallBackByName(const std::string& library, const std::string& mcName, const void* owner) override {
        withdraw([&](const Request& r) { return r.owner == owner && r.library == library && r.movie == mcName; });
    }
    void removeCallBack(const std::string& library, const void* owner) override {
        withdraw([&](const Request& r) { return r.owner == owner && r.library == library; });
    }
    void disposeAnimator(const std::string& library) override { disposed.push_back(library); }
    void destroy() override {}
    void deactivate() override {}
    void activate() override {}

private:
    template <typename Match>
    void withdraw(Match match) {
        for (auto& r : requests) {
            if (!r.done && match(r)) {
                r.done = true;
                ++withdrawals;
            }
        }
    }

    std::shared_ptr<flump::Library> library_;
    std::set<std::string> names_;
};

}  // namespace quorvale::testing
