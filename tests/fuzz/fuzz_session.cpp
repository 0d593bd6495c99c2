// The session layer's frame readers on arbitrary bytes: the input as one
// datagram, and as a byte stream cut into frames. Every frame that reads
// writes back to the same bytes. Then the stream's frames arrive, from
// three machines in turn, at a hosting session with a player of its own:
// joins, players, data, acknowledgements and leaving all run, and what
// they deliver is taken off the queue. A join naming the zero instance
// names the hosted session, so that joins can succeed.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/dplay/dplay_carrier.h"
#include "platform/dplay/dplay_frame.h"
#include "platform/dplay/dplay_session.h"

namespace {

// Hands the frames over as if they arrived, then reports when all went.
class FeedCarrier : public DPCarrier {
  public:
    explicit FeedCarrier(std::deque<std::vector<u8>> frames) : frames_(std::move(frames)) {}

    bool Send(const DPAddress&, const std::vector<u8>& frame) override { return !frame.empty(); }
    bool Receive(DPAddress* from, std::vector<u8>* frame, i32) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!started_) return false;
        if (frames_.empty()) {
            if (handed_) done_.notify_all();
            handed_ = false;
            return false;
        }
        *frame = std::move(frames_.front());
        frames_.pop_front();
        // A join naming the zero instance names the session hosted here.
        static const u8 zero[DP_GUID_SIZE] = {};
        if (frame->size() == DP_FRAME_HEADER + 26 && (*frame)[2] == DPF_JOIN &&
            std::memcmp(frame->data() + DP_FRAME_HEADER, zero, DP_GUID_SIZE) == 0)
            std::memcpy(frame->data() + DP_FRAME_HEADER, instance_, DP_GUID_SIZE);
        from->ip = 0x0100007F + (static_cast<u32>(count_++ % 3) << 24);
        from->port = 1;
        handed_ = true;
        return true;
    }
    std::vector<DPAddress> DiscoveryTargets() const override { return {DPAddress{}}; }

    void Start(const u8* instance) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::memcpy(instance_, instance, DP_GUID_SIZE);
        started_ = true;
    }
    void Wait_Empty() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait_for(lock, std::chrono::seconds(5), [&] { return frames_.empty() && !handed_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::vector<u8>> frames_;
    u32 count_ = 0;
    bool handed_ = true;
    bool started_ = false;
    u8 instance_[DP_GUID_SIZE] = {};
};

void Check_Round_Trip(const std::vector<u8>& bytes) {
    DPFrame f;
    if (!DPFrame_Read(bytes.data(), static_cast<u32>(bytes.size()), &f)) return;
    if (DPFrame_Write(f) != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check_Round_Trip(std::vector<u8>(data, data + size));

    DPStreamReader reader;
    std::deque<std::vector<u8>> frames;
    std::vector<u8> frame;
    // Odd pieces, as a line delivers them.
    for (std::size_t at = 0; at < size;) {
        const std::size_t piece = std::min<std::size_t>(size - at, 1 + data[at] % 64);
        reader.Feed(data + at, static_cast<u32>(piece));
        at += piece;
        while (reader.Next(&frame)) {
            Check_Round_Trip(frame);
            if (DPStream_Wrap(frame).size() != frame.size() + DP_STREAM_OVERHEAD) std::abort();
            frames.push_back(frame);
        }
    }
    if (frames.empty()) return 0;

    DPlaySettings quick;
    quick.joinWaitMs = 50;
    auto carrier = std::make_unique<FeedCarrier>(std::move(frames));
    FeedCarrier* feed = carrier.get();
    DirectPlaySession session(std::move(carrier), quick);
    DPSESSIONDESC2 desc;
    desc.dwMaxPlayers = 4;
    std::memcpy(desc.name, "fuzz", 5);
    if (session.Host(&desc) != DP_OK) std::abort();
    DPID local = 0;
    if (session.CreatePlayer(&local, "local", nullptr, 0) != DP_OK) std::abort();
    feed->Start(desc.guidInstance);
    feed->Wait_Empty();
    std::vector<u8> buffer(DP_MAX_MESSAGE);
    for (;;) {
        u32 room = static_cast<u32>(buffer.size());
        DPID from = 0, to = 0;
        if (session.Receive(&from, &to, buffer.data(), &room) != DP_OK) break;
    }
    const u8 echo = 1;
    session.Send(local, DPID_ALLPLAYERS, true, &echo, 1);
    return 0;
}
