// Lists a peer could send, received on the demo battle with its real units
// and structures: a forged or broken list is refused (its sender reported),
// a command for what the sender may not command is skipped, and either way
// the battle runs on exactly as it would have without the list. Each case
// runs in a child of its own, so a fatal stop is caught as an outcome.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/machine_hooks.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "tools/records/command_records.h"
#include "units/unit/unit.h"

namespace {

constexpr u32 WARM_TICKS = 3;
constexpr u32 AFTER_TICKS = 4;
// How long a unit takes to find its target out of reach.
constexpr u32 CHASE_TICKS = 60;
constexpr i32 SENDER = 1;  // the computer team's machine sends every list
constexpr i32 WEAPON_KIND = 2001;
constexpr i32 NO_KIND = 60000;

// The demo world as a case sees it after the first ticks.
struct World {
    u16 a = 0, b = 0;   // two of the sender's units that move
    u16 fighter = 0;    // one of them with a weapon
    u16 foreign = 0;    // a unit of team 0
    u16 ownCentre = 0;  // the sender's command centre
    u16 foreignCentre = 0;
    u16 freed = 0;   // a free index
    i32 worker = 0;  // a unit kind of the sender's tribe
    i32 tick = 0;    // the tick a list queued now runs at
};

i32 g_reports = 0;

[[noreturn]] void Print_Fatal(i32 code) {
    std::printf("fatal %d\n", code);
    std::fflush(stdout);
    std::_Exit(0);
}

u16 First_Unit(i32 team, bool structure, bool mobile, u16 after = 0xFFFF) {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (!o || !o->IsUnit() || o->GetTeam() != team || i == after) continue;
        if ((o->IsStructure() != 0) != structure) continue;
        if (mobile && o->GetDefinition()->GetSpeed() == 0) continue;
        return static_cast<u16>(i);
    }
    std::printf("no unit of team %d\n", team);
    std::_Exit(5);
}

World Look() {
    World w;
    w.a = First_Unit(SENDER, false, true);
    w.b = First_Unit(SENDER, false, true, w.a);
    w.foreign = First_Unit(0, false, true);
    w.fighter = w.a;
    for (u16 i : {w.a, w.b})
        if (Index2Ptr(i)->GetAttacker()) w.fighter = i;
    w.ownCentre = First_Unit(SENDER, true, false);
    w.foreignCentre = First_Unit(0, true, false);
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (!Index2Ptr(i)) {
            w.freed = static_cast<u16>(i);
            break;
        }
    w.worker = Index2Ptr(w.a)->ID();
    w.tick = static_cast<i32>(GameTick) + 1;
    return w;
}

// A list of one code for the actors, packed by the game's own packer.
std::string Pack(i32 issuer, i32 code, const std::vector<u16>& actors, i32 tick,
                 const Cmd& tail = {}) {
    std::vector<Cmd> cmds(actors.empty() ? 1 : actors.size(), tail);
    for (std::size_t k = 0; k < cmds.size(); ++k) {
        cmds[k].code = code;
        cmds[k].team = static_cast<u8>(issuer);
        cmds[k].executeTick = tick;
        cmds[k].unit = actors.empty() ? tail.unit : actors[k];
    }
    u8 out[CMD_LIST_ROOM] = {};
    Cmd2CmdList(cmds.data(), out, static_cast<i32>(cmds.size()));
    return std::string(reinterpret_cast<const char*>(out), Cmd_PacketSize(out));
}

Cmd At(i32 x, i32 y, i32 p1 = 0, i32 p2 = 0, i32 p3 = 0) {
    Cmd c{};
    c.x = static_cast<i16>(x);
    c.y = static_cast<i16>(y);
    c.param1 = p1;
    c.param2 = p2;
    c.param3 = p3;
    return c;
}

void Queue(const std::string& list, i32 cut = 0) {
    const std::string payload = std::string(1, '\1') + list;
    Queue_Net_Command_Batch(SENDER, reinterpret_cast<const u8*>(payload.data()),
                            static_cast<i32>(payload.size()) - cut);
}

// How a case reaches the queue: its list and the bytes cut off the block;
// an empty list queues nothing.
struct Sent {
    std::string list;
    i32 cut = 0;
};

// The battle after the case's list: the digest AFTER_TICKS later and the
// reports made, or the fatal stop it ended with. late queues the list after
// its frame ran; what after says is printed last.
std::string Run_Case(const std::string& data, const std::function<Sent(const World&)>& make,
                     bool late = false, const std::function<std::string()>& after = nullptr,
                     u32 ticks = AFTER_TICKS) {
    ChildResult r = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, data);
        System_Error_Msg_Hook = Print_Fatal;
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) { Print_Fatal(code); };
        Machine_Hooks.informCheater = [](i32 suspect, i32) {
            if (suspect == SENDER) ++g_reports;
        };
        const std::vector<Cmd> none;
        std::size_t next = 0;
        while (GameTick < WARM_TICKS) battle.Tick(none, &next);
        World w = Look();
        if (late) --w.tick;  // the frame that just ran
        const Sent sent = make(w);
        if (!sent.list.empty()) Queue(sent.list, sent.cut);
        for (u32 k = 0; k < ticks; ++k) battle.Tick(none, &next);
        std::printf("%016llx reports %d\n%s", static_cast<unsigned long long>(Hash_Game_State()),
                    g_reports, after ? after().c_str() : "");
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

std::string Digest_Of(const std::string& out) {
    return out.substr(0, out.find(' '));
}

class HostileLists : public ::testing::Test {
  protected:
    void SetUp() override {
        Copy_Demo_Installation(dir.file("demo"));
        unbroken = Run_Case(dir.file("demo"), [](const World&) { return Sent{}; });
        ASSERT_EQ(unbroken.find("fatal"), std::string::npos) << unbroken;
    }
    std::string Data() { return dir.file("demo"); }
    // What a list that changed nothing prints.
    std::string Unchanged(i32 reports) {
        return Digest_Of(unbroken) + " reports " + std::to_string(reports) + "\n";
    }

    TempDir dir;
    std::string unbroken;
};

struct Case {
    const char* what;
    std::function<Sent(const World&)> make;
    bool reported;  // refused with a report, else skipped quietly
};

TEST_F(HostileLists, ForgedListsChangeNothing) {
    const Case cases[] = {
        {"another machine's issuer byte",
         [](const World& w) { return Sent{Pack(0, 6001, {w.a}, w.tick)}; }, true},
        {"another team's unit",
         [](const World& w) { return Sent{Pack(SENDER, 6001, {w.foreign}, w.tick)}; }, false},
        {"index 16384", [](const World& w) { return Sent{Pack(SENDER, 6001, {16384}, w.tick)}; },
         true},
        {"index 65535", [](const World& w) { return Sent{Pack(SENDER, 6001, {65535}, w.tick)}; },
         true},
        {"a free index", [](const World& w) { return Sent{Pack(SENDER, 6001, {w.freed}, w.tick)}; },
         true},
        {"33 commands",
         [](const World& w) {
             std::string list = Pack(SENDER, 6001, {w.a}, w.tick);
             list[CMD_LIST_N] = 33;
             return Sent{list + std::string(64, '\0')};
         },
         true},
        {"one byte short",
         [](const World& w) {
             return Sent{Pack(SENDER, 3000, {w.a}, w.tick, At(300, 300)), 1};
         },
         true},
        {"kind 7",
         [](const World& w) {
             std::string list = Pack(SENDER, 6001, {w.a}, w.tick);
             list[CMD_LIST_KIND] = 7;
             return Sent{list};
         },
         true},
        {"category 13",
         [](const World& w) {
             std::string list = Pack(SENDER, 6001, {w.a}, w.tick);
             Poke_I32(list.data() + CMD_LIST_CODE, 13001);
             return Sent{list};
         },
         true},
        {"4013 with a freed target",
         [](const World& w) { return Sent{Pack(SENDER, 4013, {w.a}, w.tick, At(0, 0, w.freed))}; },
         true},
        {"4013 with a target outside the table",
         [](const World& w) { return Sent{Pack(SENDER, 4013, {w.a}, w.tick, At(0, 0, 40000))}; },
         true},
        {"an off-map destination",
         [](const World& w) {
             return Sent{Pack(SENDER, 3000, {w.a, w.b}, w.tick, At(5000, 80))};
         },
         true},
        {"a negative destination",
         [](const World& w) { return Sent{Pack(SENDER, 3000, {w.a}, w.tick, At(-4, 80))}; }, true},
        {"an unknown definition in 1001",
         [](const World& w) { return Sent{Pack(SENDER, 1001, {}, w.tick, At(300, 300, 1777))}; },
         true},
        {"a team outside the game in 11002",
         [](const World& w) {
             Cmd c = At(0, 0, 5);
             c.unit = 7;
             return Sent{Pack(SENDER, 11002, {}, w.tick, c)};
         },
         true},
        {"a code of category 11 naming no unit",
         [](const World& w) {
             Cmd c = At(0, 0);
             c.unit = 100000;
             return Sent{Pack(SENDER, 11513, {}, w.tick, c)};
         },
         false},
        {"a target outside the table",
         [](const World& w) {
             return Sent{Pack(SENDER, 2001, {w.a}, w.tick, At(0, 0, w.a + 30000))};
         },
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run_Case(Data(), c.make), Unchanged(c.reported)) << c.what;
}

// The same unit twice would be spread, and put into the map, twice.
TEST_F(HostileLists, AListNamingOneUnitTwiceIsRefused) {
    for (i32 code : {3000, 3003, 3004, 3005, 3006, 3007, 4013, 4016, 2000, 6001}) {
        const std::string out = Run_Case(Data(), [code](const World& w) {
            return Sent{Pack(SENDER, code, {w.a, w.a}, w.tick, At(420, 300, w.foreign))};
        });
        EXPECT_EQ(out, Unchanged(1)) << code;
    }
}

// Units are made only of unit and structure kinds, and only by a unit the
// sender's team may command.
TEST_F(HostileLists, OnlyUnitKindsAreMadeAndOnlyByOwnUnits) {
    const Case cases[] = {
        {"9000 to a structure with a kind of no category",
         [](const World& w) {
             return Sent{Pack(SENDER, 9000, {w.ownCentre}, w.tick, At(300, 300, NO_KIND))};
         },
         false},
        {"9000 to a structure with a weapon kind",
         [](const World& w) {
             return Sent{Pack(SENDER, 9000, {w.ownCentre}, w.tick, At(300, 300, WEAPON_KIND))};
         },
         false},
        {"9000 to another team's structure",
         [](const World& w) {
             return Sent{Pack(SENDER, 9000, {w.foreignCentre}, w.tick, At(300, 300, w.worker))};
         },
         false},
        {"9002 by another team's structure",
         [](const World& w) {
             Cmd c = At(300, 300, w.worker);
             c.unit = w.foreignCentre;
             return Sent{Pack(SENDER, 9002, {}, w.tick, c)};
         },
         false},
        {"9002 with a weapon kind",
         [](const World& w) {
             Cmd c = At(300, 300, WEAPON_KIND);
             c.unit = w.ownCentre;
             return Sent{Pack(SENDER, 9002, {}, w.tick, c)};
         },
         true},
        {"1001 with a weapon kind",
         [](const World& w) {
             return Sent{Pack(SENDER, 1001, {}, w.tick, At(300, 300, WEAPON_KIND))};
         },
         true},
        {"1002 with a weapon kind",
         [](const World& w) {
             return Sent{Pack(SENDER, 1002, {}, w.tick, At(300, 300, WEAPON_KIND))};
         },
         true},
        {"5008 to another team's structure",
         [](const World& w) {
             return Sent{Pack(SENDER, 5008, {w.foreignCentre}, w.tick, At(0, 0, w.worker))};
         },
         false},
        {"5009 to another team's structure",
         [](const World& w) {
             return Sent{Pack(SENDER, 5009, {w.foreignCentre}, w.tick, At(0, 0, w.worker))};
         },
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run_Case(Data(), c.make), Unchanged(c.reported)) << c.what;

    // The same orders from the team's own machine with its own kind do make
    // a unit: the checks stop only what they should.
    for (i32 code : {9000, 9002, 1001}) {
        const std::string out = Run_Case(Data(), [code](const World& w) {
            Cmd c = At(300, 300, w.worker);
            c.unit = w.ownCentre;
            return Sent{Pack(SENDER, code,
                             code == 9000 ? std::vector<u16>{w.ownCentre} : std::vector<u16>{},
                             w.tick, c)};
        });
        EXPECT_EQ(out.find("fatal"), std::string::npos) << code << out;
        EXPECT_NE(Digest_Of(out), Digest_Of(unbroken)) << code;
    }
}

// A list due at the frame its machine already ran could never run in step.
TEST_F(HostileLists, AListArrivingAfterItsFrameRanIsDroppedAndReported) {
    const std::string out = Run_Case(
        Data(),
        [](const World& w) { return Sent{Pack(SENDER, 3000, {w.a}, w.tick, At(300, 300))}; }, true);
    EXPECT_EQ(out, Unchanged(1));
}

// A unit held at speed 0 cannot chase the target of its weapon order: the
// order ends instead of stopping the game.
struct UnitAccess : Unit {
    static constexpr float Unit::*speed = &UnitAccess::speedMultiplier;
    static constexpr Cmd Unit::*order = &UnitAccess::currentOrder;
};

TEST_F(HostileLists, AUnitThatCannotMoveGivesUpTheChase) {
    static u16 chaser = 0;
    const std::string out = Run_Case(
        Data(),
        [](const World& w) {
            chaser = w.fighter;
            auto* u = static_cast<Unit*>(Index2Ptr(w.fighter));
            if (!u->GetAttacker()) return Sent{};
            u->*UnitAccess::speed = 0.0f;
            Cmd c{};
            c.code = 2001;
            c.unit = w.fighter;
            c.param1 = w.foreign;
            c.executeTick = w.tick;
            SetCmd2Instance(&c);
            return Sent{};
        },
        false,
        [] {
            auto* u = static_cast<Unit*>(Index2Ptr(chaser));
            return "armed " + std::to_string(u->GetAttacker() != nullptr) + " order " +
                   std::to_string((u->*UnitAccess::order).code) + "\n";
        },
        CHASE_TICKS);
    EXPECT_EQ(out.find("fatal"), std::string::npos) << out;
    EXPECT_NE(out.find("armed 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("order 2001"), std::string::npos) << out;
}

}  // namespace
