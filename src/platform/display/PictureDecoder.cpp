#include "platform/display/PictureDecoder.hpp"

#include <SDL_image.h>
#include <SDL_thread.h>

#include "platform/display/Texture.hpp"

namespace quorvale::platform {

PictureDecoder::PictureDecoder() {
    // SDL_image loads its decoders on first use; done here, on the loop thread, the worker never races
    // another thread's first picture.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

PictureDecoder::~PictureDecoder() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& job : dropped) LoopQueue::forLoop().abandon(job.ticket);
}

void PictureDecoder::decode(std::string bytes, Done done) {
    Job job{LoopQueue::forLoop().expect(), std::move(bytes), std::move(done)};
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!worker_.joinable()) {
            worker_ = std::thread([this] {
                work();
                // SDL keeps its error text per thread; a thread SDL did not start must free it itself.
                SDL_TLSCleanup();
            });
        }
    }
    wake_.notify_one();
}

std::thread::id PictureDecoder::workerId() const {
    std::lock_guard lock(mutex_);
    return worker_.get_id();
}

void PictureDecoder::work() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        run(job);
    }
}

void PictureDecoder::run(Job& job) {
    std::string error;
    std::shared_ptr<TextureSource> source;
    if (auto texture = Texture::fromBytes(job.bytes, 1.0, &error)) source = texture->source();
    job.bytes = std::string();
    // The opacity scan reads every pixel of a large atlas: here, not on the loop thread at its upload.
    if (source) source->isOpaque();
    // The callback and what it holds belong to the loop thread: it moves there whole.
    LoopQueue::forLoop().post(
        job.ticket, [done = std::move(job.done), source = std::move(source), error = std::move(error)]() mutable {
            if (done) done(std::move(source), error);
        });
}

}  // namespace quorvale::platform
