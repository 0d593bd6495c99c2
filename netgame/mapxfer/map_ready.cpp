/*
 * Keeps a table of which room rows hold the host's map and answers from it whether the game may
 * start. Set_Map_Ready_Slot fills or clears a row, Mark_Player_Map_Present later turns it ready,
 * and the MapXfer_ queries read the result. The functions that touch the table take Net_Setup_Lock
 * themselves; it is recursive, so a caller may already hold it.
 */
#include "netgame/mapxfer/map_ready.h"

#include <cstdio>

#include "core/shell/fatal_error.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_setup_lock.h"
#include "netgame/transport/net_transport.h"

MapReadySlot Map_Ready_Slots[MAP_READY_SLOT_COUNT];

namespace {

constexpr char MARK_REPORT_FILE[] = "MNRunGlm";

bool Holds_Map(const MapReadySlot& e) {
    return e.mapReady && e.active;
}

}  // namespace

void Clear_Map_Ready_Slots() {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    for (MapReadySlot& e : Map_Ready_Slots) e = {};
}

void Set_Map_Ready_Slot(i32 index, i32 playerId, i32 on) {
    if (index < 0 || index >= MAP_READY_ROWS) return;
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    MapReadySlot& e = Map_Ready_Slots[index];
    if (!on) {
        e = {};
        return;
    }
    e.used = 1;
    e.active = 1;
    e.playerId = playerId;
    // Refilling a row drops an earlier ready mark: a guest's entry goes back to 0 until its
    // message 25 is handled, while the host counts as ready at once.
    e.mapReady = NetIsHost() && playerId == Net_Local_Player.playerId ? 1 : 0;
}

void Mark_Player_Map_Present(i32 playerId) {
    // Cleared entries hold id 0, which no player has.
    if (playerId == 0) return;
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    for (i32 i = 0; i < MAP_READY_ROWS; ++i) {
        MapReadySlot& e = Map_Ready_Slots[i];
        if (e.playerId != playerId) continue;
        if (!e.used && Fatal_Report_Hooks.sendErrorReport) {
            char text[64];
            std::snprintf(text, sizeof text, "FILE[%s], LINE[%d]", MARK_REPORT_FILE,
                          MAP_MARK_REPORT_LINE);
            Fatal_Report_Hooks.sendErrorReport(REPORT_MAP_MARK_UNUSED, text);
        }
        e.mapReady = 1;
        return;
    }
}

i32 MapXfer_IsPlayerReady(i32 playerId) {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    for (const MapReadySlot& e : Map_Ready_Slots)
        if (e.playerId == playerId && Holds_Map(e)) return 1;
    return 0;
}

i32 MapXfer_AllSlotsReady() {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    // Unused rows do not count, so a table with no used entry gives 1.
    for (const MapReadySlot& e : Map_Ready_Slots)
        if (e.used && !Holds_Map(e)) return 0;
    return 1;
}

i32 MapXfer_AllPlayersHaveMap() {
    // TCP/IP rooms run on the TCP link, whose players are the room's rows.
    if (Net_Session.transport == TRANSPORT_UDP) return MapXfer_AllSlotsReady();
    // An empty list is not ready, but a node without a record is passed over and does not hold up
    // the start.
    const NetPlayerNode* players = NetEnumPlayers(0, nullptr);
    if (!players) return 0;
    for (const NetPlayerNode* p = players; p; p = p->next)
        if (p->record && !MapXfer_IsPlayerReady(p->record->playerId)) return 0;
    return 1;
}
