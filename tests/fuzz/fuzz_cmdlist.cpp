// Bytes as the lists of one command block from machine 1 (a count byte, then
// the lists) on a small two-team world: machine 0 the local player's team 0,
// machine 1 a computer team 1. The lists are queued and run over four
// frames. Nothing may crash or stop the game, and no unit of team 0 may
// receive an order from machine 1.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "control/command/command_queue.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2objchild.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/net_machine.h"
#include "world/map/map.h"
#include "world/map/team_setup.h"
#include "world/map/terrain_tiles.h"

namespace {

constexpr i32 COLUMNS = 8;
constexpr i32 ROWS = 8;
constexpr u32 FIRST_FRAME = 100;

class Ground : public K2Object {};

class Soldier : public K2ObjChild {
  public:
    Soldier(i32 team, i32 px, i32 py) : team(team) {
        id = 1001;
        SetPositionRaw(Pack_XY(px, py), 0);
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    i32 IsUnit() override { return 1; }
    i32 GetTeam() override { return team; }
    i32 GetRefCount() override { return 1; }
    i32 SetCmd(const Cmd*) override { return ++orders; }
    i32 AddCmd(const Cmd*) override { return ++orders; }
    i32 PushCmd(const Cmd*) override { return ++orders; }
    i32 team;
    i32 orders = 0;
};

class Rock : public K2ObjChild {
  public:
    Rock() {
        id = 1500;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
};

class FuzzTeam : public Team {
  public:
    FuzzTeam(i32 n, i32 computer) : number(n), computer(computer) {}
    i32 Number() const override { return number; }
    i32 Kind() const override { return 0; }
    i32 IsComputer() const override { return computer; }
    i32 IsAllied(i32) const override { return 0; }
    void DrawStatusLine(i32, i32, i32, i32) override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 number;
    i32 computer;
};

std::vector<std::unique_ptr<Ground>> g_tiles;
std::vector<Soldier*> g_soldiers;

K2Object* Tile_At(i32 i) {
    return g_tiles[static_cast<size_t>(i)].get();
}

[[noreturn]] void Stop(i32) {
    std::abort();
}

bool Setup() {
    System_Error_Msg_Hook = Stop;
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    if (!Terrain_Create(COLUMNS, ROWS)) std::abort();
    for (i32 k = 0; k < COLUMNS * ROWS; ++k) {
        g_tiles.push_back(std::make_unique<Ground>());
        Terrain_IndexTile(k % COLUMNS, k / COLUMNS, k);
    }
    Terrain_Tiles.TileAt = Tile_At;
    Terrain_Tiles.tileCount = COLUMNS * ROWS;
    CurrentMap = new Map;

    CreateGameInfoManager();
    GameInfoManager* g = GetGameInfoManager();
    g->gameType = GAME_SKIRMISH;
    g->AddTeam(new FuzzTeam(0, 0));
    g->AddTeam(new FuzzTeam(1, 1));
    MakeTeamInfo slot{};
    slot.local = 1;
    new NetMachine(slot);
    slot.local = 0;
    slot.computer = 1;
    slot.teamNumber = 1;
    new NetMachine(slot);
    Install_Machines();

    for (i32 i = 0; i < 3; ++i) {
        g_soldiers.push_back(new Soldier(0, 40 + 30 * i, 40));
        g_soldiers.push_back(new Soldier(1, 40 + 30 * i, 120));
    }
    new Rock;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    for (i32 n = 0; n < 2; ++n) {
        NetMachine* m = Machine_Of(n);
        *m->Queue() = MachineCmdQueue();
    }
    for (Soldier* s : g_soldiers) s->orders = 0;
    Machines_SetClosedFrames(FIRST_FRAME);
    Queue_Net_Command_Batch(1, data, static_cast<i32>(size));
    for (u32 frame = FIRST_FRAME; frame < FIRST_FRAME + 4; ++frame) {
        Machines_SetClosedFrames(frame);
        Machines_ProcessCommands();
    }
    for (Soldier* s : g_soldiers)
        if (s->team == 0 && s->orders != 0) std::abort();
    return 0;
}
