/*
 * Numbers, keeps and reorders the guaranteed frames of one link. Stamp queues a copy of each,
 * Resend repeats it and OnAck releases it; Accept holds early frames until the gap before them is
 * filled.
 */
#include "platform/dplay/dplay_link.h"

std::vector<u8> DPLink::Stamp(DPFrame& f, u32 now) {
    if (kept_.size() >= DP_LINK_WINDOW) return {};
    f.flags |= DP_FLAG_GUARANTEED;
    f.sequence = next_;
    std::vector<u8> bytes = DPFrame_Write(f);
    if (bytes.empty()) return {};
    // Advances only once the frame is written, since a skipped number would stall the receiver.
    ++next_;
    kept_.push_back(Kept{f.sequence, now, 1, bytes});
    return bytes;
}

void DPLink::OnAck(u32 sequence) {
    while (!kept_.empty() && kept_.front().sequence <= sequence) kept_.pop_front();
}

void DPLink::Resend(u32 now, u32 resendMs,
                    const std::function<void(const std::vector<u8>&)>& send) {
    for (Kept& k : kept_) {
        // With resendMs 250 the waits run 250, 500, 1000, then 2000 ms.
        if (now - k.sentAt < resendMs * k.backoff) continue;
        k.sentAt = now;
        if (k.backoff < DP_RESEND_BACKOFF_LIMIT) k.backoff *= 2;
        send(k.bytes);
    }
}

void DPLink::Accept(DPFrame&& f, std::vector<DPFrame>* ready) {
    const u32 sequence = f.sequence;
    if (sequence < expected_) return;
    if (sequence != expected_) {
        if (sequence - expected_ < DP_LINK_WINDOW) held_.emplace(sequence, std::move(f));
        return;
    }
    ready->push_back(std::move(f));
    ++expected_;
    for (auto it = held_.find(expected_); it != held_.end(); it = held_.find(expected_)) {
        ready->push_back(std::move(it->second));
        held_.erase(it);
        ++expected_;
    }
}
