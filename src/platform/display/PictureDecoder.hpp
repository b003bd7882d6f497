#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/LoopQueue.hpp"
#include "platform/display/TextureSource.hpp"

namespace quorvale::platform {

// Decodes pictures (PNG, JPEG bytes) on a worker thread of its own, so that a large atlas
// never holds up a frame. Each result is handed back through the loop queue of the runtime that asked
// for it (LoopQueue) and its callback runs there, on the loop thread, at the start of a loop turn.
//
// Pictures are decoded one at a time, in the order asked. Destroying the decoder waits for the picture
// in hand and drops those still waiting: their callbacks never run. A callback that must not outlive
// its owner checks a weak pointer, as every loop callback does.
class PictureDecoder {
public:
    // source: the decoded picture, nullptr on failure with error saying why.
    using Done = std::function<void(std::shared_ptr<TextureSource> source, const std::string& error)>;

    PictureDecoder();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Loop thread: decodes the bytes on the worker; done runs on the loop thread of the runtime running now.
    void decode(std::string bytes, Done done);

    // The worker's thread; a default id before the first picture.
    std::thread::id workerId() const;

private:
    struct Job {
        LoopQueue::Ticket ticket = 0;
        std::string bytes;
        Done done;
    };

    void work();
    static void run(Job& job);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace quorvale::platform
