#include "netgame/lockstep/net_frame.h"

#include "core/shell/shell_globals.h"

u32 NetGetFrame() {
    return GameTick;
}

i32 Net_Game_Execute_Frame() {
    return static_cast<i32>(GameTick + 1);
}

void NetFrameTimer() {}

void Net_Game_Frame_Update() {}

void NetResetAllowedFrame() {}

void Machines_Start() {}

u32 Machines_MinFrame() {
    return 0xFFFFFFFFu;
}

i32 Machines_AllHeard(u32) {
    return 1;
}

i32 Machines_AnyAhead() {
    return 0;
}
