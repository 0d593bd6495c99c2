/*
 * Plays one machine's part in a network game, from the set-up file to the closing report.
 * Run_Sim_Net loads the set-up and the orders, builds the battle, waits for the common start and
 * then loops: the network frame is updated, the commands due are run, and a scheduler pass follows
 * only when GameTick has moved past SchedulerLastTick. After each pass it prints the digest and
 * issues the local team's orders of that tick, which the lockstep sets to execute at a frame of
 * its own. The position in the order list only moves forward, so no order is given twice.
 */
#include "sim/sim_net.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "control/command/cmd_list.h"
#include "control/orders/unit_issuers.h"
#include "control/select/issue_commands.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd_refs.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "core/shell/frame_loop.h"
#include "core/shell/frame_timer.h"
#include "core/shell/game_info.h"
#include "core/shell/game_reset.h"
#include "core/shell/game_state.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_globals.h"
#include "netgame/lockstep/net_frame.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/message/net_message.h"
#include "netgame/ring/net_ring.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_game_setup.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_start.h"
#include "platform/clock.h"
#include "sim/sim_net_meet.h"
#include "sim/sim_orders.h"
#include "sim/sim_panels.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "sim/sim_teams.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map_file.h"

namespace sim_net {

constexpr i32 MAP_TEAMS = 1;  // the game's sub-type: the map's own team set-up
constexpr i32 ATTACK_CATEGORY = 2;
// The main loop's rest while no tick is due: the frame clock's step is
// tens of milliseconds.
constexpr u32 IDLE_MS = 1;
// After its end a machine still answers the others a while (resend
// requests of blocks they lack), as a player reading the result would.
constexpr u32 LINGER_MS = 1000;

// An index outside the instance table gives null like a dead or missing unit, so numbers from an
// order script can be passed in unchecked.
K2Object* Live_Unit(i32 index) {
    if (index < 0 || index >= _gMaxInstances) return nullptr;
    K2Object* o = Index2Ptr(index);
    return o && o->IsUnit() && o->GetLifeState() != LIFE_DEAD ? o : nullptr;
}

// The result is -1 while there is no game info or no local team.
i32 Local_Team_Number() {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->localTeam ? gim->localTeam->Number() : -1;
}

// What the player could order: a live unit of the local team and, for an
// attack, a live target.
bool Orderable(const Cmd& c, i32 team) {
    // The actor is looked up at the moment of issuing, so an order whose unit died or changed team
    // since the script was written is dropped. For the attack category param1 is the target's
    // index.
    K2Object* actor = Live_Unit(c.unit);
    if (!actor || actor->GetTeam() != team) return false;
    return Cmd_Category(c.code) != ATTACK_CATEGORY || Live_Unit(c.param1);
}

// The unit is left out on purpose of the comparison: it is what may differ within one list. Team
// and tick need no look, as the caller has already matched both.
bool Same_List(const Cmd& a, const Cmd& b) {
    return a.code == b.code && a.delivery == b.delivery && a.param1 == b.param1 &&
           a.param2 == b.param2 && a.param3 == b.param3 && a.x == b.x && a.y == b.y && a.z == b.z;
}

// The error reports a game sends its makers go to standard error here,
// one line each.
void Print_Error_Report(i32, const char* text) {
    // strcspn gives the length up to the first line break, or the whole length without one:
    // "abc\ndef" prints as "abc".
    const std::size_t n = std::strcspn(text, "\n");
    std::fprintf(stderr, "torv-sim: error report: %.*s\n", static_cast<int>(n), text);
}

// The set-up carries no names: each player is named for its slot, as
// "machineK".
u32 Slot_Player_Ids[NET_SLOT_COUNT];
char Slot_Player_Names[NET_SLOT_COUNT][16];

// Gives null for an id that no slot holds. The names live in a static table, so the pointer stays
// good after the call.
const char* Slot_Player_Name(i32 playerId) {
    for (i32 k = 0; k < NET_SLOT_COUNT; ++k)
        if (Slot_Player_Ids[k] == static_cast<u32>(playerId)) return Slot_Player_Names[k];
    return nullptr;
}

u64 Now_Since_1970() {
    using namespace std::chrono;
    // The wall clock, since the start time is compared by separate processes and a steady clock's
    // zero need not be the same for them.
    return static_cast<u64>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// A start time of 0 or one already past returns at once.
void Wait_Until(u64 startAt) {
    while (Now_Since_1970() < startAt) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// This machine is in the game: it says so beside the start file and waits
// for it, which whoever runs the machines makes once all have said so.
void Wait_For_Start_File(const std::string& start, u32 machine) {
    // The temporary stream is closed at the end of the statement, so the mark is on disk before
    // the wait begins: machine 2 with start file "go" makes "go.2". The wait has no time limit.
    std::ofstream(start + "." + std::to_string(machine)).put('r');
    std::error_code ignored;
    while (!std::filesystem::exists(start, ignored))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace sim_net

using namespace sim_net;

bool Load_Net_Setup(const std::string& path, u32 machine, std::vector<u8>* message,
                    std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open the set-up message " + path;
        return false;
    }
    const std::vector<u8> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    const i32 expected = NET_HEADER_SIZE + NET_GAME_SETUP_SIZE;
    NetGameSetup setup{};
    // The size is compared first: the tests after it read the header and the body, and a shorter
    // file would be read past its end.
    if (bytes.size() != static_cast<std::size_t>(expected) ||
        Net_Read_Header(bytes.data()).magic != NET_MAGIC ||
        Net_Read_Header(bytes.data()).type != NETMSG_GAME_SETUP ||
        Net_Read_Header(bytes.data()).length != expected ||
        !Read_Net_Game_Setup(bytes.data() + NET_HEADER_SIZE, NET_GAME_SETUP_SIZE, &setup)) {
        *error = path + " is not a game set-up message";
        return false;
    }
    // The range test must stand before the look at the slot's state, which it keeps inside the
    // array.
    if (machine >= NET_SLOT_COUNT || setup.state[machine] != SLOT_HUMAN) {
        *error = "slot " + std::to_string(machine) + " of " + path + " is no human player's";
        return false;
    }
    *message = bytes;
    return true;
}

// The setup must be a message Load_Net_Setup accepted, as its size and contents are not checked
// again here. The steps depend on their order: the reset comes before the game's type and settings
// are written, and the machines meet before the set-up is received, because meeting can change it.
bool Sim_Net_Battle(const std::string& map, u32 machine, const std::vector<u8>& setup,
                    std::FILE* err) {
    if (!Check_Map_File(map.c_str())) {
        std::fprintf(err, "torv-sim: %s is not a map this installation can play\n", map.c_str());
        return false;
    }
    ResetGame(0);
    GameInfoManager* gim = GetGameInfoManager();
    gim->gameType = GAME_NETWORK;
    gim->subType = MAP_TEAMS;
    NetGameSettings* settings = Get_Net_Game_Settings();
    std::snprintf(settings->mapPath, sizeof settings->mapPath, "%s", map.c_str());
    NetReset();
    Machine_Hooks.sendErrorReport = Print_Error_Report;
    NetGameSetup g{};
    Read_Net_Game_Setup(setup.data() + NET_HEADER_SIZE, NET_GAME_SETUP_SIZE, &g);
    if (!Sim_Net_Meet(machine, &g, err)) return false;
    // Meeting may have replaced nodes or player ids, so the changed set-up is written back behind
    // the original header and the caller's message stays as it was.
    std::vector<u8> met = setup;
    Write_Net_Game_Setup(g, met.data() + NET_HEADER_SIZE);
    for (i32 k = 0; k < NET_SLOT_COUNT; ++k) {
        // Taken after the meeting, so that a serial game's names go with the ids its session gave.
        Slot_Player_Ids[k] = g.playerId[k];
        std::snprintf(Slot_Player_Names[k], sizeof Slot_Player_Names[k], "machine%d", k);
    }
    Team_Hooks.networkPlayerName = Slot_Player_Name;
    if (!Net_Receive_Game_Setup(met.data(), static_cast<i32>(met.size()))) {
        std::fprintf(err, "torv-sim: the set-up does not start a game on %s\n", map.c_str());
        return false;
    }
    if (!LoadGameMap(map.c_str(), 0) || !StartGame()) {
        std::fprintf(err, "torv-sim: the battle on %s does not start\n", map.c_str());
        return false;
    }
    return true;
}

// The orders must be sorted by executeTick, as both loops stop at the first later one. With orders
// at ticks 5, 5 and 9 a call for tick 5 takes two and leaves *next at 2; if the next call is for
// tick 10, the order of 9 is skipped unissued.
void Issue_Net_Orders(const std::vector<Cmd>& orders, std::size_t* next, u32 tick) {
    while (*next < orders.size() && static_cast<u32>(orders[*next].executeTick) < tick) ++*next;
    const i32 team = Local_Team_Number();
    Cmd list[CMD_LIST_MAX_COMMANDS];
    i32 n = 0;
    auto issue = [&] {
        if (n == 0) return;
        // The script's tick only says when the order is given; here it is replaced by the frame at
        // which the lockstep will execute the list.
        const i32 when = Net_Get_Execute_Frame();
        for (i32 i = 0; i < n; ++i) list[i].executeTick = when;
        IssuePlayerCommand(list, n);
        n = 0;
    };
    for (; *next < orders.size() && static_cast<u32>(orders[*next].executeTick) == tick; ++*next) {
        Cmd c = orders[*next];
        if (c.team != team || !Orderable(c, team)) continue;
        // Comparing with the first entry is enough, since each entry was let in by matching it.
        // Orders are not regrouped: a run A, A, B, A goes out as three lists, in the script's
        // order.
        if (n == CMD_LIST_MAX_COMMANDS || (n && !Same_List(list[0], c))) issue();
        list[n++] = c;
    }
    issue();
}

i32 Desync_Remove_Unit() {
    const i32 local = Local_Team_Number();
    for (i32 step = 1; step < MAX_TEAMS; ++step) {
        // The search wraps round: from local team MAX_TEAMS - 1 the first team looked at is 0. The
        // local team itself is never reached.
        const i32 team = (local + step) % MAX_TEAMS;
        const TeamRecord* t = Team_At(team);
        if (!t || t->tribe == TEAM_KIND_NEUTRAL) continue;
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = Live_Unit(i);
            if (o && o->GetTeam() == team) {
                DestroyUnitByIndex(i);
                return i;
            }
        }
    }
    return -1;
}

void Desync_Now(const char* program, std::FILE* err) {
    const i32 removed = Desync_Remove_Unit();
    std::fprintf(err, "%s: tick %u: unit %d removed on this machine only\n", program, GameTick,
                 removed);
}

int Run_Sim_Net(const SimOptions& options, std::FILE* out, std::FILE* err) {
    std::vector<u8> setup;
    std::vector<Cmd> orders;
    std::string error;
    if (!Load_Net_Setup(options.net, options.machine, &setup, &error) ||
        (!options.orders.empty() && !Load_Sim_Orders(options.orders, &orders, &error))) {
        std::fprintf(err, "torv-sim: %s\n", error.c_str());
        return 1;
    }
    Sim_Battle battle;
    // Set before the battle is built, because Sim_Net_Meet picks the way to meet from it.
    Sim_Net_Transport = {options.transport, options.serialDevice};
    if (!battle.Begin_Net(options, setup, err)) {
        Sim_Net_Close();
        return 1;
    }
    if (!Sim_Ready_Net_Panels(err)) {
        std::fprintf(err, "torv-sim: the waiting screen's fonts cannot be made\n");
        Sim_Net_Close();
        return 1;
    }
    if (!options.startWhen.empty())
        Wait_For_Start_File(options.startWhen, options.machine);
    else
        Wait_Until(options.startAt);
    battle.Start_Net();
    Sim_Net_Battle_Started();
    std::size_t next = 0;
    // Orders of the starting tick have no pass before them to follow, so they are given before the
    // loop.
    Issue_Net_Orders(orders, &next, GameTick);
    i32 ringPeak = NetRing_Count();
    while (GameTick < options.ticks) {
        Sim_Pump_Net_Panels(options.dropNow);
        NetFrameUpdate();
        if (Network_Hooks.machinesProcessCommands) Network_Hooks.machinesProcessCommands();
        // No new tick is due. The network was still served in this round, which must go on while
        // the machine waits for the others.
        if (GameTick == SchedulerLastTick) {
            Sleep(IDLE_MS);
            continue;
        }
        // Removed before the pass, so this tick's digest is already taken without the unit. A
        // desyncAt of 0 means none.
        if (options.desyncAt && GameTick == options.desyncAt) Desync_Now("torv-sim", err);
        ProcessAllTasks();
        // Marks the tick as run; without it the same tick would be passed again in the next round.
        SchedulerLastTick = GameTick;
        // A machine that leaves drops the others at once and runs its last
        // ticks alone: from its leaving tick its state is not the shared one.
        if (!Net_Session.leaving)
            std::fputs(Sim_Digest_Line(GameTick, Hash_Game_State()).c_str(), out);
        // Looked at after the digest is printed, so the deciding tick has its digest line before
        // the result.
        if (Game_Over_Result(GameLoopState, &GameResult)) {
            std::fputs(Sim_Result_Line(GameLoopState, GameResult).c_str(), out);
            break;
        }
        Issue_Net_Orders(orders, &next, GameTick);
        ringPeak = std::max(ringPeak, NetRing_Count());
    }
    Sim_End_Net_Panels();
    Print_Live_Units(out);
    std::fprintf(out, "ring peak %d\n", ringPeak);
    // Flushed before the linger, so a reader of the output need not wait for it.
    std::fflush(out);
    Sleep(LINGER_MS);
    Sim_Net_Close();
    return 0;
}
