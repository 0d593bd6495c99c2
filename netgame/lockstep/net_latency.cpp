#include "netgame/lockstep/net_latency.h"

#include "control/message/message_lines.h"
#include "control/select/issue_commands.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "engine/base/engine_clock.h"
#include "netgame/lockstep/net_frame.h"
#include "netgame/session/net_session.h"
#include "units/unit/unit_hooks.h"

namespace {

// The levels Get_Latency_Level answers, with the message each delay shows.
struct LatencyLevelLine {
    i32 level;
    i32 message;
};
constexpr LatencyLevelLine LATENCY_LEVEL_LINES[] = {
    {0, 28017}, {60, 28018}, {120, 28019}, {180, 28020}, {255, 28021}};

bool Latency_Transport() {
    const u8 t = Net_Session.transport;
    return t >= TRANSPORT_SERIAL && t <= TRANSPORT_IPX_DATAGRAM;
}

}  // namespace

i32 Get_Latency_Level() {
    if (!Latency_Transport()) return LATENCY_LEVEL_UNKNOWN;
    for (const LatencyLevelLine& l : LATENCY_LEVEL_LINES)
        if (Latency_Delay_Of(l.level) == Net_Session.netDelay) return l.level;
    return LATENCY_LEVEL_UNKNOWN;
}

void Issue_Latency_Change(i32 level) {
    if (!Latency_Transport()) return;
    const u32 delay = Latency_Delay_Of(level);
    if (delay == Net_Session.netDelay) return;
    Cmd c = {};
    c.executeTick = Net_Get_Execute_Frame();
    c.code = CMD_NETWORK_DELAY;
    // The issuing path names the local machine as the issuer.
    c.param1 = static_cast<i32>(delay);
    IssuePlayerCommand(&c, 1);
}

i32 Set_Network_Delay(u32 delay) {
    // The delay comes in a peer's command: only one of the levels' delays is
    // taken, so that no peer can push the schedule past what the clock
    // allows (every machine refuses it alike).
    const LatencyLevelLine* line = nullptr;
    for (const LatencyLevelLine& l : LATENCY_LEVEL_LINES)
        if (!line && Latency_Delay_Of(l.level) == delay) line = &l;
    if (!line) return 0;
    Net_Session.netDelay = delay;
    ShowMessageById(line->message);
    return 1;
}
