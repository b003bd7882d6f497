#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Runtime.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "support/MemoryLocalStorage.hpp"
#include "support/NullServices.hpp"

namespace quorvale::test {

// An asset manager that loads sound files from memory, one item per loop turn with 1 ms between
// items, and keeps the promises of the real one: every loadQueue() caller is called back with ratios
// up to 1, and with 1 once the items queued before its call have loaded (also when another caller
// has started the queue meanwhile); an empty queue completes on the next loop turn. Every sound it
// decodes goes to the registry's sound manager under its base name. Everything but sounds is inert.
// Unlike the real one it serves the queue first in, first out: what depends on the order of loading
// is tested with the real asset manager.
class FakeAssetManager final : public testing::NullAssetManager {
public:
    FakeAssetManager(platform::Runtime& runtime, platform::AudioBackend& backend)
        : runtime_(runtime), backend_(backend) {}
    ~FakeAssetManager() override {
        if (step_ != 0) runtime_.cancel(step_);
    }

    void addFile(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }

    // Every address ever queued, in order.
    std::vector<std::string> requested;
    int loadQueueCalls = 0;
    bool busy() const { return step_ != 0; }

    void addToLoadQueue(const std::string& url) override {
        queue_.push_back(url);
        requested.push_back(url);
        ++queuedTotal_;
    }

    void loadQueue(ProgressFunction onProgress) override {
        ++loadQueueCalls;
        callers_.push_back(Caller{std::move(onProgress), loaded_, queuedTotal_});
        if (step_ == 0) step_ = runtime_.callLater(queue_.empty() ? 0 : 1, [this] { step(); });
    }

    void enqueue(const std::vector<std::string>& addresses) override {
        for (const auto& address : addresses) addToLoadQueue(address);
    }

private:
    struct Caller {
        ProgressFunction onProgress;
        int from;    // items loaded when it called
        int target;  // items queued when it called
    };

    void step() {
        step_ = 0;
        if (!queue_.empty()) {
            const std::string path = queue_.front();
            queue_.erase(queue_.begin());
            loadOne(path);
            ++loaded_;
        }
        report();
        if (!queue_.empty() || !callers_.empty()) step_ = runtime_.callLater(1, [this] { step(); });
    }

    void loadOne(const std::string& path) {
        auto file = files_.find(path);
        if (file == files_.end()) return;  // a file that fails to load
        const auto name = Utils::getAssetNameFromUrl(path);
        auto sound = backend_.loadSound(file->second, *name);
        ISoundManager* sounds = CommonManager::instance().soundManager();
        if (sound && sounds != nullptr) sounds->addSoundWithoutParams(sound, *name);
    }

    void report() {
        auto callers = std::move(callers_);
        callers_.clear();
        std::vector<std::pair<ProgressFunction, double>> calls;
        for (auto& caller : callers) {
            const int span = caller.target - caller.from;
            const bool done = loaded_ >= caller.target;
            const double ratio = done ? 1.0 : static_cast<double>(loaded_ - caller.from) / span;
            calls.emplace_back(caller.onProgress, ratio);
            if (!done) callers_.push_back(std::move(caller));
        }
        for (auto& [onProgress, ratio] : calls) {
            if (onProgress) onProgress(ratio);
        }
    }

    platform::Runtime& runtime_;
    platform::AudioBackend& backend_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> queue_;
    std::vector<Caller> callers_;
    int loaded_ = 0;
    int queuedTotal_ = 0;
    platform::Runtime::TimerId step_ = 0;
};

// Local storage in memory that records every save.
class MemoryStorage final : public testing::MemoryLocalStorage {
public:
    struct Save {
        std::string key;
        std::string text;
        bool force;
    };
    std::vector<Save> saves;

    void saveValue(const std::string& key, const LocalValue& value, bool force = false) override {
        MemoryLocalStorage::saveValue(key, value, force);
        saves.push_back(Save{key, value.textForm(), force});
    }
};

}  // namespace quorvale::test
