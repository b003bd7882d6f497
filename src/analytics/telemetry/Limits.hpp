#pragma once

#include <algorithm>
#include <cstdint>

namespace quorvale::telemetry {

// Sizes and caps shared by the client, its queues and its worker. The three length caps can be lowered
// but never raised past 50, 50 and 100. storedMessagesCount caps the queue whatever the connection
// (never below the offline cap): a server that keeps failing cannot make the folder grow without end.
class Limits {
public:
    Limits(int offlineMessagesCount, int batchMessagesCount, std::uint32_t flushTime = 1000,
           int maxEventNameLength = 50, int maxPayloadKeyLength = 50, int maxPayloadValueLength = 255,
           int storedMessagesCount = 1000)
        : offline_(offlineMessagesCount),
          batch_(std::max(1, batchMessagesCount)),
          flush_(flushTime),
          name_(std::min(maxEventNameLength, 50)),
          key_(std::min(maxPayloadKeyLength, 50)),
          value_(std::min(maxPayloadValueLength, 100)),
          stored_(std::max(storedMessagesCount, offlineMessagesCount)) {}

    static Limits DEFAULT() { return Limits(200, 20); }

    int offlineMessagesCount() const { return offline_; }
    int batchMessagesCount() const { return batch_; }
    std::uint32_t flushTime() const { return flush_; }
    int maxEventNameLength() const { return name_; }
    int maxPayloadKeyLength() const { return key_; }
    int maxPayloadValueLength() const { return value_; }
    int storedMessagesCount() const { return stored_; }

private:
    int offline_;
    int batch_;
    std::uint32_t flush_;
    int name_;
    int key_;
    int value_;
    int stored_;
};

}  // namespace quorvale::telemetry
