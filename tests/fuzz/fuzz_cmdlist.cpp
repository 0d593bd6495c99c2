// Bytes as command blocks from machine 1 (the computer team's) received
// during the demo battle of torv-sim, with its real units and structures:
// team 0 is the local player's, team 1 the sender's, team 2 neutral. The
// first byte tells how many lists arrive before the input's first frame
// runs; the rest of the block arrives after it, so its lists due at that
// frame come late. A list's tick counts from the input's first frame. The
// battle runs four frames; nothing may stop the game, no unit of team 0 may
// take an order from machine 1, and team 0 may gain no unit. One battle
// serves the whole run (the engine starts once per process), so each input
// meets the world the inputs before it left.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "sim/sim_run.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tools/demo/demo_data.h"
#include "units/unit/unit.h"

namespace {

constexpr i32 SENDER = 1;
constexpr i32 VICTIM = 0;
constexpr u32 FRAMES = 4;

struct UnitAccess : Unit {
    static constexpr Cmd Unit::*order = &UnitAccess::currentOrder;
    static constexpr Cmd (Unit::*orders)[MAX_UNIT_ORDERS] = &UnitAccess::queue;
    static constexpr u8 Unit::*orderCount = &UnitAccess::queuedCount;
};

std::string g_data;
// Kept for the whole process and never ended: its end at exit would run
// after the game's own statics are gone.
Sim_Battle* g_battle = nullptr;

[[noreturn]] void Stop(i32) {
    std::abort();
}

void Begin_Battle() {
    fuzz::InDir here(g_data);
    SimOptions options;
    options.data = g_data;
    options.map = "DEMO.MAP";
    g_battle = new Sim_Battle;
    if (!g_battle->Begin(options, stderr)) std::abort();
    System_Error_Msg_Hook = Stop;
    Fatal_Report_Hooks.sendErrorReport = [](i32, const char*) { std::abort(); };
    Machine_Hooks.informCheater = [](i32, i32) {};
}

bool Setup() {
    g_data = fuzz::Make_Work_Dir("cmdlist") + "/demo";
    std::string error;
    if (!Demo_Write_Installation(g_data, &error)) std::abort();
    Begin_Battle();
    return true;
}

i32 Victim_Units() {
    i32 n = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (o && o->IsUnit() && o->GetTeam() == VICTIM) ++n;
    }
    return n;
}

// No order of the victim's units came from the sender's lists.
void Check_Victim_Orders() {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (!o || !o->IsUnit() || o->GetTeam() != VICTIM) continue;
        auto* u = static_cast<Unit*>(o);
        if ((u->*UnitAccess::order).team == SENDER) std::abort();
        const u8 queued = u->*UnitAccess::orderCount;
        for (i32 k = 0; k < queued && k < MAX_UNIT_ORDERS; ++k)
            if ((u->*UnitAccess::orders)[k].team == SENDER) std::abort();
    }
}

// The lists of a block, each with its tick moved from the input's first
// frame to the battle's; a list that runs past the bytes ends the walk.
std::vector<std::string> Lists_Of(const std::uint8_t* data, std::size_t size, u32 base) {
    std::vector<std::string> lists;
    if (size < 1) return lists;
    std::size_t at = 1;
    for (i32 k = 0; k < data[0]; ++k) {
        const std::size_t left = size - at;
        if (left < static_cast<std::size_t>(CMD_LIST_HEADER_SIZE)) {
            // The torn rest still reaches the machine, to be refused there.
            if (left) lists.emplace_back(reinterpret_cast<const char*>(data + at), left);
            break;
        }
        std::size_t n = static_cast<std::size_t>(Cmd_PacketSize(data + at));
        if (n > left) n = left;
        std::string list(reinterpret_cast<const char*>(data + at), n);
        const u32 tick = Peek_U32(data + at + CMD_LIST_TICK) + base;
        Poke_I32(list.data() + CMD_LIST_TICK, static_cast<i32>(tick));
        lists.push_back(list);
        at += n;
    }
    return lists;
}

void Receive(const std::vector<std::string>& lists, std::size_t from, std::size_t to) {
    if (from >= to) return;
    std::string payload(1, static_cast<char>(to - from));
    for (std::size_t k = from; k < to; ++k) payload += lists[k];
    Queue_Net_Command_Batch(SENDER, reinterpret_cast<const u8*>(payload.data()),
                            static_cast<i32>(payload.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready || size < 1) return 0;
    fuzz::InDir here(g_data);
    GameInfoManager* g = GetGameInfoManager();
    for (i32 n = 0; n < g->machineCount; ++n)
        if (NetMachine* m = Machine_Of(n)) *m->Queue() = MachineCmdQueue();

    const u32 base = GameTick + 1;
    const std::vector<std::string> lists = Lists_Of(data + 1, size - 1, base);
    const std::size_t early = data[0] < lists.size() ? data[0] : lists.size();
    const i32 victims = Victim_Units();
    const std::vector<Cmd> none;
    std::size_t next = 0;
    Receive(lists, 0, early);
    g_battle->Tick(none, &next);
    Check_Victim_Orders();
    Receive(lists, early, lists.size());
    for (u32 frame = 1; frame < FRAMES; ++frame) {
        g_battle->Tick(none, &next);
        Check_Victim_Orders();
    }
    if (Victim_Units() > victims) std::abort();
    return 0;
}
