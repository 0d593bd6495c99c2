/*
 * Keeps a ping level and a picture for each room row and recolours the picture when the level
 * changes. Room_Ping_Bind finds the pictures when the board is built; after that Room_Ping_Tick,
 * called on each input pass, paces Update_Ping_Icons by the engine clock.
 */
#include "netgame/room/net_room_ping.h"

#include "engine/base/engine_clock.h"
#include "netgame/link/tcp_link.h"
#include "netgame/room/net_room.h"
#include "netgame/room/net_room_board.h"
#include "netgame/setup/net_setup_block.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

constexpr u32 PING_LEVEL_1_BELOW = 200;
constexpr u32 PING_LEVEL_2_BELOW = 400;

struct PingState {
    Control* pictures[NET_ROOM_ROWS] = {};
    i32 levels[NET_ROOM_ROWS] = {};
    ClockStamp last{0, 0};
};
PingState Ping;

void Show_Level(i32 row, i32 level) {
    // The level is recorded even when the row has no picture, so Room_Ping_Level still answers.
    Ping.levels[row] = level;
    Control* c = Ping.pictures[row];
    if (c == nullptr || c->PictureType() != PT_COLOR) return;
    auto* p = static_cast<ColorPicture*>(c->picture);
    for (u32& colour : p->colours) colour = Room_Ping_Colours[level];
    c->Invalidate();
}

}  // namespace

// A round trip of 199 gives 1, 200 gives 2, 400 gives 3 and 999 gives the lost level; 1500 keeps
// the old one.
i32 Ping_Level(u32 roundTrip, i32 old) {
    if (roundTrip < PING_LEVEL_1_BELOW) return 1;
    if (roundTrip < PING_LEVEL_2_BELOW) return 2;
    if (roundTrip < PING_LOST_MS) return 3;
    return roundTrip == PING_LOST_MS ? PING_LEVEL_LOST : old;
}

void Room_Ping_Reset() {
    Ping = PingState{};
    Ping.last = EngineClock.stamp;
}

void Room_Ping_Bind(Control* board) {
    // The reset drops the pointers to an earlier board's pictures; with a null board they stay
    // null.
    Room_Ping_Reset();
    for (i32 row = 0; row < NET_ROOM_ROWS && board; ++row) {
        Ping.pictures[row] = FindCtrl(board, static_cast<u16>(ID_ROW_PING + row));
        if (Control* mark = FindCtrl(board, static_cast<u16>(ID_ROW_HERO_MARK + row)))
            mark->shown = 0;
    }
}

i32 Room_Ping_Level(i32 row) {
    return row >= 0 && row < NET_ROOM_ROWS ? Ping.levels[row] : PING_LEVEL_NONE;
}

void Update_Ping_Icons() {
    const NetSlot* slots = Get_Net_Slot_Table();
    for (i32 row = 0; row < NET_ROOM_ROWS; ++row) {
        const i32 old = Ping.levels[row];
        const i32 level = slots[row].state == SLOT_HUMAN
                              ? Ping_Level(Net_GetPlayerPing(slots[row].playerId), old)
                              : PING_LEVEL_NONE;
        // Unchanged levels are skipped, which spares a redraw.
        if (level != old) Show_Level(row, level);
    }
}

void Room_Ping_Tick() {
    // The unsigned cast turns a negative difference into a huge one, which refreshes at once
    // instead of stalling.
    const u32 frames = static_cast<u32>(Timer_Frames_Since(Ping.last.seconds, Ping.last.frame));
    if (frames <= Get_Frame_Rate()) return;
    Ping.last = EngineClock.stamp;
    Update_Ping_Icons();
}
