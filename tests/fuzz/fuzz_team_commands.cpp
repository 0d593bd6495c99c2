// Runs arbitrary team commands on a small world of four players, each with
// a few heroes, and the neutral team: alliance changes and merges, tribute,
// the refused duel's penalty, spending and reserving, defeats and mission
// victories, with any team index. Nothing may crash, no team's ki, ore or
// food goes below 0, and no hero's hit points leave 0..its maximum.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ai/team/group.h"
#include "ai/team/team.h"
#include "ai/team/team_alliance.h"
#include "ai/team/team_outcome.h"
#include "ai/team/team_slots.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2objchild.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_info.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"

namespace {

// Plays one short battle per input: byte 0 sets up the game, the next twelve bytes give the
// heroes' hit points, and each later group of six becomes one call into the team code. Heap,
// instance table and scheduler start once per process, while New_Battle and End_Battle build and
// tear down the battle around every input. Check runs after each command, even one cut short by a
// rejection, so a broken total shows up at the command that caused it.
constexpr i32 PLAYERS = 4;
constexpr i32 HEROES = 3;
constexpr i32 MAX_HP = 200;

// Enters the instance table on construction and leaves it on destruction, so heroes of one battle
// don't hold slots in the next.
class Hero : public K2ObjChild {
  public:
    Hero(i32 team, u16 kind, i32 hp) : team(team), hp(hp) {
        id = kind;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    ~Hero() override { RemoveFromInstTbl(instanceIndex); }
    i32 IsUnit() override { return 1; }
    i32 IsHero() override { return 1; }
    i32 GetTeam() override { return team; }
    i32 GetHP() override { return hp; }
    i32 GetMaxHP() override { return MAX_HP; }
    // Adds in 64 bits because a huge delta would overflow i32: 200 + 2147483647 is cut to 200, and
    // 50 - 80 ends at 0.
    void ChangeHP(i32 delta) override {
        const i64 v = static_cast<i64>(hp) + delta;
        hp = static_cast<i32>(v < 0 ? 0 : v > MAX_HP ? MAX_HP : v);
    }
    void* GetGroupInfo() override { return group; }
    void SetGroupInfo(void* g) override { group = g; }
    i32 team;
    i32 hp;
    void* group = nullptr;
};

std::vector<Hero*> g_heroes;

bool Setup() {
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    if (!Scheduler_Init(4000)) std::abort();
    fuzz::Reject_On_System_Error();
    return true;
}

// Reads data[0] unconditionally, so the caller must pass at least one byte.
void New_Battle(const std::uint8_t* data, std::size_t size) {
    CreateGameInfoManager();
    GetGameInfoManager()->gameType = data[0] & 1 ? GAME_NETWORK : GAME_SKIRMISH;
    // The slot table is global and outlives a battle, so it is emptied before the players register
    // again.
    std::memset(Team_Slots, 0, sizeof Team_Slots);
    Team_Slot_Count = 0;
    for (i32 i = 0; i < PLAYERS; ++i) {
        MakeTeamInfo s{};
        s.tribe = i % 3;
        s.computer = (data[0] >> (i + 1)) & 1;
        // The top three bits pick exactly one local player: 0xE0 gives 7, and 7 % 4 makes it
        // player 3.
        s.local = i == (data[0] >> 5) % PLAYERS ? 1 : 0;
        s.ki = 500;
        s.ore = 300;
        s.food = 100;
        RegisterTeamSlot(&s);
    }
    RegisterNeutralTeamSlot();
    CreateTeams();
    for (i32 i = 0; i < PLAYERS; ++i)
        for (i32 k = 0; k < HEROES; ++k) {
            const std::size_t at = 1 + static_cast<std::size_t>(i * HEROES + k);
            // Team 2's hero 1 reads byte 8; a value of 250 becomes 250 % 201 = 49. Heroes past the
            // end of a short input start at full health.
            const i32 hp = at < size ? data[at] % (MAX_HP + 1) : MAX_HP;
            auto* h = new Hero(i, k == 0 ? 1018 : 1003, hp);
            Team_At(i)->poolGroup->AddUnit(h);
            g_heroes.push_back(h);
        }
}

// Clearing g_heroes matters as much as the deletes: Check in the next battle walks that list.
void End_Battle() {
    DeleteGameInfoManager();
    for (Hero* h : g_heroes) delete h;
    g_heroes.clear();
    ResetMajorScheduler();
}

void Check() {
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* t = Team_At(i);
        if (t && (t->GetKi() < 0 || t->GetOre() < 0 || t->GetFood() < 0)) std::abort();
    }
    for (const Hero* h : g_heroes)
        if (h->hp < 0 || h->hp > MAX_HP) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready || size < 1) return 0;
    New_Battle(data, size);
    // Commands start at byte 13 and an incomplete last group is ignored, so 25 bytes hold two
    // commands and 24 only one.
    for (std::size_t at = 1 + PLAYERS * HEROES; at + 6 <= size; at += 6) {
        const u8 op = data[at];
        // The signed remainder spans -11..11, so negative indices are tried too.
        const i32 who = static_cast<i8>(data[at + 1]) % 12;
        const i32 a = static_cast<i8>(data[at + 2]) % 12;
        // Amounts a peer may send: anything; costs the game spends: >= 0.
        const i32 any = static_cast<i32>(data[at + 3]) << 24 | data[at + 4] << 8 | data[at + 5];
        // Ranges over 0..32767, so a cost can far exceed the 500 ki, 300 ore and 100 food a team
        // starts with.
        const i32 cost = (data[at + 4] << 8 | data[at + 5]) & 0x7FFF;
        Cmd c{};
        c.unit = a;
        c.param1 = any;
        c.param2 = any >> 4;
        c.param3 = ~any;
        // Looked up again for each command. Null is skipped only for the direct method calls; the
        // Team_ functions receive the raw index.
        TeamRecord* t = Team_At(who);
        try {
            switch (op % 10) {
                case 0:
                    // The low and high parts of op both count: 50 selects this case (50 % 10 = 0)
                    // and gives code 5019 (50 >> 4 = 3).
                    c.code = 5016 + (op >> 4) % 10;  // 5016..5025
                    Team_RunAllianceCommand(who, &c);
                    break;
                case 1:
                    c.code = 11002;
                    Team_RunAllianceCommand(who, &c);
                    break;
                case 2:
                    c.code = 2006;
                    c.param1 = op >> 7 ? 3 : 0;
                    Team_RunArmyCommand(who, &c);
                    break;
                case 3:
                    if (t) t->SpendResources(cost, cost >> 1, cost >> 2);
                    break;
                case 4:
                    if (t) t->ReserveResource(a, cost, cost >> 1, cost >> 2);
                    break;
                case 5:
                    if (t) t->ReleaseReservation(a);
                    break;
                case 6:
                    if (t) t->SetDefeated(op >> 4, op >> 7);
                    break;
                case 7:
                    Team_NetMissionVictory(op >> 4, a);
                    break;
                case 8:
                    if (t) t->BindAlliance(a);
                    break;
                default:
                    if (t) t->DamageUnitsByArmyRatio(a);
                    break;
            }
        } catch (const fuzz::Rejected&) {
        }
        Check();
    }
    Check();
    End_Battle();
    return 0;
}
