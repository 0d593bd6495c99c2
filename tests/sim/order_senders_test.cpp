// Every order the battle panel, the right-click table and the computer
// players give, as a list on the wire of the demo battle with its real
// units: from the machine of the units' team each is run (the game state
// moves the moment the list runs, and nothing is reported); the same lists
// from the other team's machine are refused before they change anything,
// and so are the lists of that machine's own units that ask what a peer may
// not: a delivery to another team's drop-off, a transport taking in another
// team's unit or a structure, a teleport without the scroll, an order to a
// decoy. Two machines, each with its own local team, print the same lines.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/wire_lists.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_ai_kinds.h"
#include "tools/demo/demo_defs.h"
#include "units/build/build_bits.h"
#include "units/unit/decoy_unit.h"
#include "units/unit/unit.h"
#include "units/weapon/visual_weapon.h"
#include "world/map/map.h"
#include "world/place/placement.h"

namespace {

using control_battle::Run_For;
using control_battle::Spawn;
using wire_lists::Order;

constexpr i32 OWNER = 0;
constexpr i32 PEER = 1;
// How long the battle runs on after the lists, for the refused ones to show
// they changed nothing later either.
constexpr u32 AFTER_TICKS = 30;

constexpr i32 SUMMON_ITEM = 21137;
constexpr i32 SELF_DESTRUCT_SPELL = 2122;
constexpr i32 MARKER_KIND_PLACED = 1990;
constexpr i32 MOTHERSHIP_ESCORTS_OUT = 6020;
constexpr i32 MOTHERSHIP_ESCORTS_IN = 6021;
constexpr i32 TRANSPORT = 1110;
constexpr i32 HORSE = 1137;
constexpr i32 MCC = 1127;
constexpr i32 COMMAND_CENTER = 1555;
constexpr i32 TRADE_KI_FOR_ORE = 20500;
// Where the point orders go: open ground between the camps.
constexpr i16 GO_X = 480;
constexpr i16 GO_Y = 520;

struct UnitAccess : Unit {
    static constexpr u16 Unit::*panelCount = &UnitAccess::panelCounter;
};

// The units the lists name, made the same way on every machine.
struct World {
    i32 worker, gatherer, builder, fighter, fighter2, fighter3, spare, hero, charger, mothership;
    i32 transport, horse, mcc, van, flyer, spearman, blade, centre, producer, site;
    i32 enemy, village, kiSite, oreSite;
    // The peer's own.
    i32 peerWorker, peerFighter, peerTransport, peerCentre, peerDecoy;
};

i32 Index(K2Object* o) {
    return o->InstanceIndex();
}

Unit* Made_Near(i32 kind, i32 team, i32 x, i32 y, i32 z = 0) {
    MapPos at{};
    if (!Map_FindPlaceNear(Pack_XY(x, y), static_cast<i16>(z), kind, &at, 0)) std::_Exit(5);
    Unit* u = CreateUnit(-1, kind, at.xy, at.z, team);
    if (!u) std::_Exit(6);
    return u;
}

// A blade lying on the map that a spearman of the owner has picked up.
void Arm_Spearman(Sim_Battle& battle, World* w) {
    Unit* bladeHero = Spawn(DEMO_BLADE_HERO, OWNER);
    auto* blade = dynamic_cast<VisualWeapon*>(bladeHero->GetCurrentWeapon());
    if (!blade) std::_Exit(7);
    bladeHero->ChangeHP(-100000);
    for (i32 t = 0; t < 300 && !blade->IsInserted(); ++t) Run_For(battle, 1);
    Unit* spearman = Spawn(Demo_Tribes()[0].fighter, OWNER);
    if (!spearman->PickupWeapon(blade)) std::_Exit(8);
    w->spearman = Index(spearman);
    w->blade = Index(blade);
}

World Make_World(Sim_Battle& battle) {
    World w{};
    Run_For(battle, 3);
    const DemoTribe& own = Demo_Tribes()[0];
    w.worker = Demo_Unit_Index(own.worker, OWNER, 0);
    w.gatherer = Demo_Unit_Index(own.worker, OWNER, 1);
    w.builder = Demo_Unit_Index(own.worker, OWNER, 2);
    w.fighter = Demo_Unit_Index(own.fighter, OWNER, 0);
    w.fighter2 = Demo_Unit_Index(own.fighter, OWNER, 1);
    w.fighter3 = Demo_Unit_Index(own.fighter, OWNER, 2);
    w.spare = Demo_Unit_Index(own.fighter, OWNER, 3);
    w.centre = Demo_Unit_Index(own.commandCentre, OWNER);
    w.enemy = Demo_Unit_Index(Demo_Tribes()[1].fighter, PEER);
    w.village = Demo_Unit_Index(DEMO_VILLAGE, DEMO_NEUTRAL_TEAM);
    w.kiSite = Demo_Unit_Index(DEMO_KI_SITE, DEMO_NEUTRAL_TEAM);
    w.oreSite = Demo_Unit_Index(DEMO_ORE_SITE, DEMO_NEUTRAL_TEAM);
    w.peerWorker = Demo_Unit_Index(Demo_Tribes()[1].worker, PEER);
    w.peerFighter = w.enemy;
    w.peerCentre = Demo_Unit_Index(Demo_Tribes()[1].commandCentre, PEER);

    // A worker at the ore, a structure that waits for a builder, another
    // that rises.
    Cmd mine = Order(4002, w.gatherer, w.oreSite);
    mine.team = OWNER;
    SetCmd2Instance(&mine);
    Unit* site = Spawn(own.housing, OWNER);
    site->SetEffect(0, BIT_WAITS_FOR_BUILDER);
    w.site = Index(site);
    w.producer = Index(Spawn(own.producer, OWNER));

    Unit* hero = Spawn(DEMO_HERO, OWNER);
    hero->AddItemCount(SUMMON_ITEM, 1);
    hero->AddItemCount(DEMO_TELEPORT, 1);
    w.hero = Index(hero);
    Unit* charger = Spawn(DEMO_CHARGER, OWNER);
    charger->*UnitAccess::panelCount = 100;
    w.charger = Index(charger);
    w.mothership = Index(Made_Near(DEMO_MOTHERSHIP, OWNER, 480, 260, 120));
    w.transport = Index(Spawn(TRANSPORT, OWNER));
    w.horse = Index(Spawn(HORSE, OWNER));
    w.mcc = Index(Spawn(MCC, OWNER));
    w.van = Index(Spawn(DEMO_VAN, OWNER));
    w.flyer = Index(Made_Near(DEMO_PATROL_FLYER, OWNER, 600, 260, 120));
    Arm_Spearman(battle, &w);

    w.peerTransport = Index(Spawn(TRANSPORT, PEER));
    Unit* peer = static_cast<Unit*>(InstTbl[w.peerFighter]);
    i16 at[3];
    peer->GetPosition(at);
    MapPos spot{};
    if (!Map_FindPlaceNear(Pack_XY(at[0], at[1] + 80), at[2], peer->ID(), &spot, 0)) std::_Exit(9);
    auto* decoy = new DecoyUnit(static_cast<u16>(peer->ID()));
    decoy->SetTeamIndex(PEER);
    if (!decoy->Place(spot.xy, spot.z)) std::_Exit(10);
    w.peerDecoy = Index(decoy);
    Run_For(battle, 20);
    return w;
}

struct Case {
    const char* what;
    std::function<std::vector<Cmd>(const World&)> lists;
};

std::vector<Cmd> One(const Cmd& c) {
    return {c};
}

Cmd With_Second(Cmd c, i32 param2) {
    c.param2 = param2;
    return c;
}

// What the owner's player, its panel and its computer player send, in an
// order where each list finds the state it acts on.
const std::vector<Case>& Owner_Cases() {
    static const std::vector<Case> cases = {
        // The battle panel.
        {"6012 stop", [](const World& w) { return One(Order(6012, w.fighter)); }},
        {"6011 hold", [](const World& w) { return One(Order(6011, w.gatherer)); }},
        {"6002 sell", [](const World& w) { return One(Order(6002, w.producer)); }},
        {"5005 switch weapon", [](const World& w) { return One(Order(5005, w.hero, 1)); }},
        {"5006 change mode", [](const World& w) { return One(Order(5006, w.hero, 2)); }},
        {"5010 cloak", [](const World& w) { return One(Order(5010, w.fighter2, INT_MAX)); }},
        {"6007 uncloak", [](const World& w) { return One(Order(6007, w.fighter2)); }},
        {"5021 unload a kind", [](const World& w) { return One(Order(5021, w.transport, 1001)); }},
        {"3006 unload at",
         [](const World& w) { return One(Order(3006, w.transport, 0, GO_X, GO_Y)); }},
        {"3009 dismount at",
         [](const World& w) { return One(Order(3009, w.horse, 0, GO_X, GO_Y)); }},
        {"5008 produce",
         [](const World& w) { return One(Order(5008, w.centre, Demo_Tribes()[0].worker)); }},
        {"5009 cancel production",
         [](const World& w) { return One(Order(5009, w.centre, Demo_Tribes()[0].worker)); }},
        {"6008 summon", [](const World& w) { return One(Order(6008, w.hero)); }},
        {"5012 self-destruct",
         [](const World& w) { return One(Order(5012, w.fighter3, SELF_DESTRUCT_SPELL)); }},
        {"5013 spell on itself", [](const World& w) { return One(Order(5013, w.hero, 0)); }},
        {"3001 teleport", [](const World& w) { return One(Order(3001, w.hero, 0, GO_X, GO_Y)); }},
        {"3003 patrol", [](const World& w) { return One(Order(3003, w.fighter, 0, GO_X, GO_Y)); }},
        {"4010 repair", [](const World& w) { return One(Order(4010, w.worker, w.producer)); }},
        {"5003 clone", [](const World& w) { return One(Order(5003, w.fighter2, 1025)); }},
        {"5011 cancel theft", [](const World& w) { return One(Order(5011, w.fighter2, 1001)); }},
        {"6009 recycle", [](const World& w) { return One(Order(6009, w.charger)); }},
        {"6010 stop recycling", [](const World& w) { return One(Order(6010, w.charger)); }},
        {"6001 cancel the copy", [](const World& w) { return One(Order(6001, w.fighter2)); }},
        {"6006 cancel the change", [](const World& w) { return One(Order(6006, w.fighter2)); }},
        {"5018 cancel the work",
         [](const World& w) { return One(Order(5018, w.producer, Demo_Tribes()[0].producer)); }},
        {"5002 research",
         [](const World& w) { return One(Order(5002, w.centre, TRADE_KI_FOR_ORE)); }},
        {"5007 cancel research", [](const World& w) { return One(Order(5007, w.centre)); }},
        {"5001 upgrade",
         [](const World& w) { return One(Order(5001, w.centre, DEMO_AI_FIRST_RESEARCH)); }},
        {"6005 cancel the upgrade", [](const World& w) { return One(Order(6005, w.centre)); }},
        {"5000 change kind", [](const World& w) { return One(Order(5000, w.fighter2, 1025)); }},
        {"9001 walk and change",
         [](const World& w) { return One(Order(9001, w.mcc, COMMAND_CENTER, GO_X, GO_Y)); }},
        {"9000 build",
         [](const World& w) {
             return One(Order(9000, w.worker, Demo_Tribes()[0].housing, GO_X, GO_Y));
         }},
        {"9002 place a marker",
         [](const World& w) {
             return One(Order(9002, w.fighter, MARKER_KIND_PLACED, GO_X, GO_Y));
         }},
        {"3008 rally point",
         [](const World& w) { return One(Order(3008, w.centre, 0, GO_X, GO_Y)); }},
        {"6020 launch the escorts",
         [](const World& w) { return One(Order(MOTHERSHIP_ESCORTS_OUT, w.mothership)); }},
        {"6021 recall the escorts",
         [](const World& w) { return One(Order(MOTHERSHIP_ESCORTS_IN, w.mothership)); }},
        {"6013 load ki", [](const World& w) { return One(Order(6013, w.van)); }},
        {"6014 load ore", [](const World& w) { return One(Order(6014, w.van)); }},
        {"6015 load food", [](const World& w) { return One(Order(6015, w.van)); }},
        {"6016 load the virus", [](const World& w) { return One(Order(6016, w.van)); }},
        {"6018 drop the weapon", [](const World& w) { return One(Order(6018, w.spearman)); }},
        {"6019 swap the weapon", [](const World& w) { return One(Order(6019, w.spearman)); }},
        {"6023 take off", [](const World& w) { return One(Order(6023, w.flyer)); }},
        {"6024 land", [](const World& w) { return One(Order(6024, w.flyer)); }},
        {"3005 decoy", [](const World& w) { return One(Order(3005, w.hero, 0, GO_X, GO_Y)); }},
        {"3007 lay a mine",
         [](const World& w) { return One(Order(3007, w.fighter, 0, GO_X, GO_Y)); }},
        {"4009 convert", [](const World& w) { return One(Order(4009, w.fighter, w.centre)); }},
        {"2001 cast at", [](const World& w) { return One(Order(2001, w.hero, w.enemy)); }},
        {"12000 attack a place",
         [](const World& w) { return One(Order(12000, w.fighter, 0, GO_X, GO_Y)); }},
        {"5014 set the level", [](const World& w) { return One(Order(5014, w.fighter3, 2)); }},
        // The right-click table.
        {"3000 move",
         [](const World& w) {
             return std::vector<Cmd>{Order(3000, w.fighter, 0, GO_X, GO_Y),
                                     Order(3000, w.fighter2, 0, GO_X, GO_Y)};
         }},
        {"2000 attack",
         [](const World& w) { return One(With_Second(Order(2000, w.fighter, w.enemy), 0)); }},
        {"4013 follow", [](const World& w) { return One(Order(4013, w.fighter2, w.fighter)); }},
        {"4016 visit the shop", [](const World& w) { return One(Order(4016, w.hero, w.village)); }},
        {"4006 board", [](const World& w) { return One(Order(4006, w.fighter3, w.transport)); }},
        {"4007 load", [](const World& w) { return One(Order(4007, w.transport, w.fighter)); }},
        {"4012 pick up", [](const World& w) { return One(Order(4012, w.transport, w.fighter2)); }},
        {"4011 mount", [](const World& w) { return One(Order(4011, w.fighter, w.horse)); }},
        {"4014 pick up a weapon",
         [](const World& w) { return One(Order(4014, w.spearman, w.blade)); }},
        {"4015 capture", [](const World& w) { return One(Order(4015, w.fighter2, w.enemy)); }},
        {"8001 build on", [](const World& w) { return One(Order(8001, w.builder, w.site)); }},
        {"4004 deliver", [](const World& w) { return One(Order(4004, w.gatherer, w.centre)); }},
        {"4001 draw ki", [](const World& w) { return One(Order(4001, w.builder, w.kiSite)); }},
        {"4002 mine ore", [](const World& w) { return One(Order(4002, w.worker, w.oreSite)); }},
        // The computer player's.
        {"2008 attack", [](const World& w) { return One(Order(2008, w.fighter2, w.enemy)); }},
        {"3002 stand", [](const World& w) { return One(Order(3002, w.fighter)); }},
        {"3004 move in formation",
         [](const World& w) {
             return std::vector<Cmd>{Order(3004, w.fighter, 0, GO_X, GO_Y),
                                     Order(3004, w.fighter3, 0, GO_X, GO_Y)};
         }},
        {"4003 village work", [](const World& w) { return One(Order(4003, w.worker, w.village)); }},
        {"6000 guard", [](const World& w) { return One(Order(6000, w.fighter3)); }},
        // Last: the developer's removal.
        {"6017 remove", [](const World& w) { return One(Order(6017, w.spare)); }},
    };
    return cases;
}

// What a peer's machine sends of its own units that a peer may not ask.
const std::vector<Case>& Peer_Own_Cases() {
    static const std::vector<Case> cases = {
        {"4004 to another team's centre",
         [](const World& w) { return One(Order(4004, w.peerWorker, w.centre)); }},
        {"4003 to another team's centre",
         [](const World& w) { return One(Order(4003, w.peerWorker, w.centre)); }},
        {"4007 of another team's unit",
         [](const World& w) { return One(Order(4007, w.peerTransport, w.fighter)); }},
        {"4007 of a structure",
         [](const World& w) { return One(Order(4007, w.peerTransport, w.peerCentre)); }},
        {"4012 of another team's unit",
         [](const World& w) { return One(Order(4012, w.peerTransport, w.fighter)); }},
        {"3001 without the scroll",
         [](const World& w) { return One(Order(3001, w.peerFighter, 0, GO_X, GO_Y)); }},
        {"6002 of its own decoy", [](const World& w) { return One(Order(6002, w.peerDecoy)); }},
        {"3000 of its own decoy",
         [](const World& w) { return One(Order(3000, w.peerDecoy, 0, GO_X, GO_Y)); }},
    };
    return cases;
}

// One battle: the world made, then each case's list run by machine `from`
// at the start of one frame, a line each: whether the game state moved the
// moment it ran and the reports it made; then the digest AFTER_TICKS later.
std::string Run_Lists(const std::string& data, u32 localTeam, i32 from,
                      const std::vector<const std::vector<Case>*>& tables) {
    ChildResult r = Run_In_Child([&] {
        control_battle::Print_Fatal_And_End();
        SimOptions options = Demo_Battle_Options(data);
        options.localTeam = localTeam;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::_Exit(2);
        const World w = Make_World(battle);
        wire_lists::Count_Reports();
        const std::vector<Cmd> none;
        std::size_t next = 0;
        battle.Tick(none, &next, [&] {
            for (const std::vector<Case>* table : tables)
                for (const Case& c : *table) {
                    const u64 before = Hash_Game_State();
                    const i32 reports = wire_lists::Reports();
                    wire_lists::Execute(from, wire_lists::Pack(from, c.lists(w)));
                    std::printf("%s: moved %d reports %d\n", c.what, Hash_Game_State() != before,
                                wire_lists::Reports() - reports);
                }
        });
        Run_For(battle, AFTER_TICKS);
        std::printf("digest %016llx\n", static_cast<unsigned long long>(Hash_Game_State()));
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.out << r.err;
    return r.out;
}

class OrderSenders : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }
    std::string Data() { return dir.file("demo"); }
    TempDir dir;
};

TEST_F(OrderSenders, EveryOrderOfThePanelRightClickAndComputerRunsFromItsOwnMachine) {
    const std::string out = Run_Lists(Data(), OWNER, OWNER, {&Owner_Cases()});
    std::string expected;
    for (const Case& c : Owner_Cases()) expected += std::string(c.what) + ": moved 1 reports 0\n";
    EXPECT_EQ(out.substr(0, out.find("digest")), expected);
}

TEST_F(OrderSenders, TheSameOrdersFromAPeerAreRefusedAlikeOnBothMachines) {
    const std::vector<const std::vector<Case>*> tables = {&Owner_Cases(), &Peer_Own_Cases()};
    const std::string onOwner = Run_Lists(Data(), OWNER, PEER, tables);
    const std::string onPeer = Run_Lists(Data(), PEER, PEER, tables);
    const std::string unbroken = Run_Lists(Data(), OWNER, PEER, {});
    EXPECT_EQ(onOwner, onPeer);
    // Nothing moved, not even later: the battle runs on as if no list came.
    for (const Case& c : Owner_Cases())
        EXPECT_NE(onOwner.find(std::string(c.what) + ": moved 0"), std::string::npos) << c.what;
    for (const Case& c : Peer_Own_Cases())
        EXPECT_NE(onOwner.find(std::string(c.what) + ": moved 0 reports 1"), std::string::npos)
            << c.what;
    EXPECT_EQ(onOwner.substr(onOwner.find("digest")), unbroken.substr(unbroken.find("digest")))
        << onOwner;
}

}  // namespace
