#include <cstring>

#include "ai/buildorder/build_order.h"
#include "ai/team/team.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"

namespace {

// The fatal report of an order too long for the team, by tribe.
constexpr i32 LONG_ORDER_CODES[BUILD_ORDER_TRIBES] = {12963923, 8963923, 8963123};

static_assert(TEAM_STEP_SIZE == BUILD_ORDER_STEP_SIZE && TEAM_STEPS == BUILD_ORDER_MAX_STEPS);

}  // namespace

i32 TeamRecord::RequestBuildOrder(i32 requestedId) {
    stepTotal = 0;
    stepIndex = 0;
    mfgCount = 0;
    mfgIndex = 0;
    expansionIndex = 0;
    // Drawn for every team, the neutral one too: the draw is part of the
    // lockstep whatever the tribe.
    const i32 random = GameRandom();
    const i32 oneOnOne = BuildOrder_IsOneOnOne();
    // The game played decides the order, not the caller.
    const i32 orderId = BuildOrder_OrderId();
    if (tribe >= 0 && tribe < BUILD_ORDER_TRIBES) {
        const GmAIBuildOrderFn get = Build_Order_Library.tribes[tribe];
        const GmAIBuildOrder* order =
            get ? get(orderId, &aiLibraryState, random, oneOnOne) : nullptr;
        if (order && order->count > TEAM_STEPS)
            Report_System_Error(LONG_ORDER_CODES[tribe], "Build order of %d steps( %d )\n",
                                order->count, tribe);
        // A missing, negative or stepless result is left unused: the team
        // keeps its steps and asks again at the planner's next call.
        if (order && order->count >= 0 && (order->count == 0 || order->steps)) {
            if (order->count > 0)
                std::memcpy(steps, order->steps,
                            static_cast<size_t>(order->count) * TEAM_STEP_SIZE);
            stepTotal = order->count;
            stepCount = order->count;
        }
    }
    ++buildOrderRequests;
    return 1;
}

i32 TeamRecord::SetPendingWaitData(i32 tick, i32 flags) {
    if (pendingWaveTick != -1 && static_cast<u32>(tick) > static_cast<u32>(pendingWaveTick))
        return 0;
    pendingWaveTick = tick;
    pendingWaveFlags = flags;
    return 1;
}

i32 TeamRecord::GetPendingWaitData(i32* tick, i32* flags) const {
    if (pendingWaveTick == -1) return 0;
    *tick = pendingWaveTick;
    *flags = pendingWaveFlags;
    return 1;
}

i32 TeamRecord::ClearPendingWaitData() {
    pendingWaveTick = -1;
    return 1;
}
