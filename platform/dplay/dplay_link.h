// One link between two machines of a session (a joiner and its host): the
// guaranteed frames each way, stamped with sequences from 1, kept until
// acknowledged and resent until then, and taken in order at the other end.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/dplay/dplay_carrier.h"
#include "platform/dplay/dplay_frame.h"

// Unacknowledged frames a link keeps before sends fail, and frames ahead of
// the next one it takes and holds.
constexpr u32 DP_LINK_WINDOW = 1024;
// A frame resent and still not acknowledged waits twice as long before the
// next resend, up to this many times the resend interval: a slow or lossy
// line is not flooded with copies that crowd out the acknowledgements and
// keep-alives the session lives on.
constexpr u32 DP_RESEND_BACKOFF_LIMIT = 8;

class DPLink {
  public:
    explicit DPLink(const DPAddress& a, u32 now) : address(a), lastHeard(now), lastSent(now) {}

    // Gives a guaranteed frame its sequence and keeps its bytes for
    // resending: the bytes, or empty when the window is full.
    std::vector<u8> Stamp(DPFrame& f, u32 now);
    // The other end holds every frame up to sequence in order.
    void OnAck(u32 sequence);
    // Every kept frame not sent for its wait goes again through send: resendMs
    // after the first sending, doubled with each resend up to the limit.
    void Resend(u32 now, u32 resendMs, const std::function<void(const std::vector<u8>&)>& send);
    // A guaranteed frame arrived: the frames now ready, in order (none for
    // a duplicate or one ahead of a gap, which waits).
    void Accept(DPFrame&& f, std::vector<DPFrame>* ready);
    // The last sequence taken in order, for the acknowledgement.
    u32 Received() const { return expected_ - 1; }
    u32 Unacknowledged() const { return static_cast<u32>(kept_.size()); }

    DPAddress address;
    u32 lastHeard;
    u32 lastSent;

  private:
    struct Kept {
        u32 sequence;
        u32 sentAt;
        u32 backoff;  // times resendMs the frame waits now
        std::vector<u8> bytes;
    };
    u32 next_ = 1;
    std::deque<Kept> kept_;
    u32 expected_ = 1;
    std::map<u32, DPFrame> held_;
};
