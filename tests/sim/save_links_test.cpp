// Saved demo battles whose links between objects no running game makes: a
// hold naming units that are not aboard or a unit twice, a no-attack list
// that is not the lingering mists, a revealing list that is not the marked
// units, reference counts and order holds below what their holders give
// back, a worker docked twice, escorts and motherships that do not name
// each other, a site with a negative amount. Each load is refused and the
// program goes on; the same battles saved unchanged load and run past every
// timer. Without the checks each of them loads and then stops the game or
// reads freed memory once a holder lets go.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/shell/shell_globals.h"
#include "effects/bullet/bullet.h"
#include "tests/sim/altered_save.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_units.h"
#include "tests/support/demo_install.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_orders.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/cargo/cargo.h"
#include "units/orders/order_codes.h"
#include "units/unit/hero_fight.h"
#include "units/unit/unit.h"
#include "units/unit/unit_target.h"
#include "units/weapon/create_bullet.h"
#include "units/worker/resource_sites.h"
#include "world/registry/deattack_regions.h"
#include "world/registry/destealth_units.h"

namespace save_links {

using control_battle::Spawn;

// Past the deletion delay, a mist's linger and a command group's waits.
constexpr u32 RUN_AFTER_LOAD = 1000;
constexpr i32 TRANSPORT = 1110;
constexpr i32 SOLDIER = 1001;
constexpr u16 MIST_REF = 0;

// Fields of the drawable object and the unit, reached as a derived class
// may reach them: what a damaged file could hold.
struct Fields : Unit {
    static i32 K2ObjChild::*Ref_Count() { return &Fields::refCount; }
    static u8 Unit::*Hold_Count() { return &Fields::holdCount; }
    static Cmd (Unit::*Queue())[MAX_UNIT_ORDERS] { return &Fields::queue; }
    static i16 K2ObjChild::*Frame_Step() { return &Fields::frameStep; }
    static UnitMotionState Unit::*Motion_State() { return &Fields::motionState; }
};

Cargo* Hold_Of(K2Object* u) {
    return static_cast<Cargo*>(u->GetCargo());
}

std::vector<K2Object*> Passengers_Of(K2Object* u) {
    K2Object* aboard[CARGO_CAPACITY];
    i32 n = 0;
    Hold_Of(u)->GetPassengers(&n, aboard, CARGO_CAPACITY);
    return {aboard, aboard + n};
}

// The live units of the kind, in index order.
std::vector<K2Object*> All_Of(i32 kind) {
    std::vector<K2Object*> found;
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1))
        if (InstTbl[i]->IsUnit() && InstTbl[i]->ID() == kind && InstTbl[i]->GetLifeState() == 0)
            found.push_back(InstTbl[i]);
    return found;
}

void Kill(K2Object* u) {
    if (u && u->GetLifeState() == 0) u->ChangeHP(-100000);
}

class SaveLinks : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        Copy_Demo_Installation(dir->file("demo"));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static std::string Data() { return dir->file("demo"); }
    static std::string Save() { return dir->file("links.sav"); }

    // The battle of the orders saved at tick after alter ran, kept as the
    // load fuzz target's seed of that name, its save loaded, afterLoad run
    // and the loaded game run on.
    static std::string Outcome(
        const std::string& seed, u32 tick, const std::function<int()>& alter,
        const std::function<void()>& afterLoad = [] {},
        const std::vector<Cmd>& orders = Demo_Orders(),
        const std::function<int()>& beforeTick = [] { return 0; }) {
        save_run::SaveRun run;
        run.saveTick = tick;
        run.orders = orders;
        run.beforeTick = beforeTick;
        run.atSave = alter;
        if (!altered_save::Save_Altered(Data(), Save(), run)) return "not saved";
        EXPECT_TRUE(test_support::Keep_Fuzz_Seed("gameload", seed, dir->read("links.sav")));
        return altered_save::Load_Outcome(
            Data(), Save(), RUN_AFTER_LOAD, [] { return 0; }, afterLoad);
    }

    static TempDir* dir;
};
TempDir* SaveLinks::dir = nullptr;

// A breath of the kind cast by a new soldier of team 1 at the place dx
// east of it, or aimed at a unit there: 0 once it flies.
int Cast_Breath(i32 kind, i32 dx, Unit* aimedAt = nullptr) {
    Unit* caster = Spawn(SOLDIER, 1);
    i16 at[3];
    caster->GetPosition(at);
    K2Object* breath = Create_Bullet(kind, Pack_XY(at[0], at[1]), at[2], 0);
    if (!breath) return 7;
    Set_Bullet_Owner(breath, caster);
    caster->AddRef(kind, 1);
    Cmd go{};
    go.code = BULLET_ORDER_CODE;
    if (aimedAt) {
        static_cast<Bullet*>(breath)->SetAimedAtObject(1);
        go.unit = aimedAt->InstanceIndex();
    }
    go.x = static_cast<i16>(at[0] + dx);
    go.y = at[1];
    go.z = at[2];
    return breath->AddCmd(&go) ? 0 : 8;
}

// A mist cast on the field that lingers when the battle is saved.
int Cast_Mist() {
    return GameTick == 150 ? Cast_Breath(DEMO_MIST_BREATH, 100) : 0;
}

// Every link the checks look at, as a running game makes them: passengers
// aboard a transport, a lingering mist, a duel, a mothership with its
// escorts and a revealing unit.
int Every_Link() {
    if (!DeAttackHead) return 4;
    Unit* transport = Spawn(TRANSPORT, 0);
    for (int k = 0; k < 2; ++k)
        if (!Hold_Of(transport)->Load(Spawn(SOLDIER, 0))) return 5;
    Spawn(DEMO_MOTHERSHIP, 0);
    if (!Spawn(DEMO_CIRCLER, 1)->IsDeStealthRegistered()) return 6;
    const i32 a = Spawn(DEMO_BLADE_HERO, 0)->InstanceIndex();
    const i32 b = Spawn(DEMO_BLADE_HERO, 1, 1000)->InstanceIndex();
    return gHeroFightManager.Register(a, b) ? 0 : 7;
}

TEST_F(SaveLinks, TheUnchangedBattlesLoadAndRunPastEveryTimer) {
    EXPECT_EQ(Outcome("links_plain.sav", 200, [] { return 0; }), "ran");
    EXPECT_EQ(Outcome(
                  "links_fight.sav", 400, [] { return 0; }, [] {}, Demo_Fight_Orders()),
              "ran");
    EXPECT_EQ(Outcome(
                  "links_mid.sav", 300, Every_Link, [] {}, Demo_Orders(), Cast_Mist),
              "ran");
}

// A breath of fire cast at a unit flies to the unit's place and lingers
// there without holding it: the unit dies and is deleted first, and the
// battle saved then loads and runs on.
TEST_F(SaveLinks, ALingeringSpellWhoseAimedUnitIsGoneLoads) {
    const auto castAtDoomedUnit = [] {
        if (GameTick != 150) return 0;
        Unit* target = Spawn(SOLDIER, 0);
        const int cast = Cast_Breath(DEMO_FIRE_BREATH, 900, target);
        Kill(target);
        return cast;
    };
    const auto breathStillFlies = [] {
        for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1))
            if (InstTbl[i]->IsBullet() && InstTbl[i]->ID() == DEMO_FIRE_BREATH) return 0;
        return 9;
    };
    EXPECT_EQ(Outcome(
                  "breath_at_gone_unit.sav", 260, breathStillFlies, [] {}, Demo_Orders(),
                  castAtDoomedUnit),
              "ran");
}

// The map's path in its list block names another file than the map block
// loaded: taken as it stood, the loaded game saved that name as its map, and
// its own save could not be loaded.
TEST_F(SaveLinks, AMapPathOtherThanTheLoadedMapsIsRefused) {
    ASSERT_EQ(Outcome("links_plain.sav", 200, [] { return 0; }), "ran");
    std::string bytes = dir->read("links.sav");
    const std::string path = "Map/DEMO.MAP";
    const std::size_t first = bytes.find(path);
    const std::size_t second = bytes.find(path, first + 1);
    ASSERT_NE(second, std::string::npos);
    bytes.replace(second, path.size(), "Map/DEMO...P");
    dir->write("links.sav", bytes);
    EXPECT_EQ(altered_save::Load_Outcome(Data(), Save(), RUN_AFTER_LOAD), "refused");
}

// A queued order whose actor is no object of the table: the unit would
// fetch it and stop the game with a fatal report.
TEST_F(SaveLinks, AQueuedOrderNamingNoObjectIsRefused) {
    const auto alter = [] {
        Unit* u = Spawn(SOLDIER, 0);
        i16 at[3];
        u->GetPosition(at);
        Cmd wait{CMD_APPEND, 0, ORDER_STAND, 0, u->InstanceIndex(), 0, 0, 0, at[0], at[1], at[2]};
        if (!u->PushOrder(&wait) || !u->HasQueuedOrders()) return 4;
        (u->*Fields::Queue())[0].unit = _gMaxInstances + 3;
        return 0;
    };
    EXPECT_EQ(Outcome("queued_order_of_no_object.sav", 200, alter), "refused");
}

// An animation that does not step: the unit's next idle turn asks how many
// ticks it has left and stops the game with a fatal report.
TEST_F(SaveLinks, AnAnimationThatCannotStepIsRefused) {
    const std::vector<std::pair<const char*, void (*)(Unit*)>> cases = {
        {"no_frame_step.sav", [](Unit* u) { u->*Fields::Frame_Step() = 0; }},
        {"queued_motion_without_step.sav",
         [](Unit* u) {
             UnitMotionState& m = u->*Fields::Motion_State();
             m.queueCount = 2;
             m.queue[1] = {m.queue[0].action, 0, m.queue[0].minor};
         }},
    };
    for (const auto& [seed, damage] : cases) {
        const auto alter = [damage = damage] {
            for (K2Object* u : All_Of(SOLDIER)) damage(static_cast<Unit*>(u));
            return All_Of(SOLDIER).empty() ? 4 : 0;
        };
        EXPECT_EQ(Outcome(seed, 200, alter), "refused") << seed;
    }
}

// Units put down again but still named by the hold: one that dies there
// would be read again after it is freed (the hold's next save).
TEST_F(SaveLinks, AHoldNamingUnitsOnTheMapIsRefused) {
    const auto alter = [] {
        Unit* transport = Spawn(TRANSPORT, 0);
        for (int k = 0; k < 3; ++k) {
            Unit* u = Spawn(SOLDIER, 0);
            if (!Hold_Of(transport)->Load(u) || !Hold_Of(transport)->PutDown(u)) return 4;
        }
        return 0;
    };
    const auto killPassengers = [] {
        for (K2Object* t : All_Of(TRANSPORT))
            for (K2Object* p : Passengers_Of(t)) Kill(p);
    };
    EXPECT_EQ(Outcome("hold_of_map_units.sav", 200, alter, killPassengers), "refused");
}

// One passenger named by two holds: the first hold's carrier dies with it
// aboard, and the second hold names it after it is freed.
TEST_F(SaveLinks, APassengerOfTwoHoldsIsRefused) {
    const auto alter = [] {
        Unit* first = Spawn(TRANSPORT, 0);
        Unit* second = Spawn(TRANSPORT, 0);
        Unit* u = Spawn(SOLDIER, 0);
        return Hold_Of(first)->Load(u) && Hold_Of(second)->Load(u) ? 0 : 4;
    };
    const auto killFirst = [] {
        const std::vector<K2Object*> transports = All_Of(TRANSPORT);
        if (!transports.empty()) Kill(transports.front());
    };
    EXPECT_EQ(Outcome("passenger_of_two_holds.sav", 200, alter, killFirst), "refused");
}

// A flying bullet listed as a no-attack region (without the reference a
// listing takes): once it lands it is freed, and every attack permission
// asked after reads it.
TEST_F(SaveLinks, AnArrowInTheNoAttackListIsRefused) {
    const auto alter = [] {
        for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
            K2Object* o = InstTbl[i];
            if (!o->IsBullet() || o->GetLifeState() != 0) continue;
            AddDeAttackRegion(o);
            o->Release(MIST_REF, 0);
            return 0;
        }
        return 4;
    };
    EXPECT_EQ(Outcome(
                  "arrow_in_no_attack_list.sav", 400, alter, [] {}, Demo_Fight_Orders()),
              "refused");
}

// The listed mists: their linger ends 900 ticks on and takes each off the
// list, which must hold it then.
TEST_F(SaveLinks, ALingeringMistMissingFromTheNoAttackListIsRefused) {
    const auto unlist = [] {
        if (!DeAttackHead) return 4;
        K2Object* mist = DeAttackHead->object;
        mist->AddRef(MIST_REF, 0);
        RemoveDeAttackRegion(mist);
        return 0;
    };
    EXPECT_EQ(Outcome(
                  "lingering_mist.sav", 300, [] { return DeAttackHead ? 0 : 4; }, [] {},
                  Demo_Orders(), Cast_Mist),
              "ran");
    EXPECT_EQ(Outcome(
                  "mist_not_listed.sav", 300, unlist, [] {}, Demo_Orders(), Cast_Mist),
              "refused");
}

// A detector marked but not listed cannot be taken off the list when it
// dies; one listed but not marked is never taken off.
TEST_F(SaveLinks, ARevealingListThatIsNotTheMarkedUnitsIsRefused) {
    const auto markedNotListed = [] {
        Unit* d = Spawn(DEMO_CIRCLER, 0);
        if (!d->IsDeStealthRegistered()) return 4;
        d->AddRef(0, 0);
        RemoveDeStealthUnit(d);
        d->MarkDeStealthRegistered();
        return 0;
    };
    const auto listedNotMarked = [] {
        Unit* d = Spawn(DEMO_CIRCLER, 0);
        if (!d->IsDeStealthRegistered()) return 4;
        d->ClearDeStealthRegistered();
        return 0;
    };
    const auto killCirclers = [] {
        for (K2Object* c : All_Of(DEMO_CIRCLER)) Kill(c);
    };
    EXPECT_EQ(Outcome("detector_not_listed.sav", 200, markedNotListed, killCirclers), "refused");
    EXPECT_EQ(Outcome("detector_not_marked.sav", 200, listedNotMarked, killCirclers), "refused");
}

// The unit most held, saved with a count of 2: the holders would give back
// more than it has and free it while the rest still hold it.
TEST_F(SaveLinks, AReferenceCountBelowItsHoldersIsRefused) {
    const auto lower = [] {
        K2ObjChild* most = nullptr;
        for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
            auto* u = dynamic_cast<Unit*>(InstTbl[i]);
            if (u && u->GetLifeState() == 0 && (!most || u->GetRefCount() > most->GetRefCount()))
                most = u;
        }
        if (!most || most->GetRefCount() < 4) return 4;
        most->*Fields::Ref_Count() = 2;
        return 0;
    };
    EXPECT_EQ(Outcome(
                  "count_below_holders.sav", 400, lower, [] {}, Demo_Fight_Orders()),
              "refused");
}

// A village linked to a worker that holds no reference for the link: the
// link lets go of one more reference than the worker has.
TEST_F(SaveLinks, AVillageLinkWithoutItsReferenceIsRefused) {
    const auto link = [] {
        K2Object* village = Demo_Unit(DEMO_VILLAGE, DEMO_NEUTRAL_TEAM);
        Unit* worker = Spawn(DEMO_MASON, 0);
        if (!village || !village->CanDock(worker)) return 4;
        worker->Release(0, 0);
        return 0;
    };
    const auto letGo = [] {
        auto* village = dynamic_cast<Village*>(Demo_Unit(DEMO_VILLAGE, DEMO_NEUTRAL_TEAM));
        if (!village || village->GetLinkedWorker() < 0) return;
        K2Object* worker = Index2Ptr(village->GetLinkedWorker());
        village->LeaveDock(worker, 0);
        Kill(worker);
    };
    EXPECT_EQ(Outcome("village_link_without_reference.sav", 200, link, letGo), "refused");
}

// A transport waiting for a unit to come close, saved with no order hold:
// the pick-up's end would wrap the count and hold its orders for ever.
TEST_F(SaveLinks, APickUpWithoutItsOrderHoldIsRefused) {
    const auto wait = [] {
        Unit* transport = Spawn(TRANSPORT, 0);
        Unit* far = Spawn(SOLDIER, 0);
        i16 at[3];
        transport->GetPosition(at);
        far->SetPosition(Pack_XY(at[0] + 200, at[1]), at[2]);
        static_cast<UnitTarget*>(transport->GetTarget1())->SetUnit(far, 1);
        if (!Hold_Of(transport)->StartPickupTask()) return 4;
        transport->*Fields::Hold_Count() = 0;
        return 0;
    };
    EXPECT_EQ(Outcome("pick_up_without_hold.sav", 200, wait), "refused");
}

// Two places of a mothership naming one escort, and the other escort
// naming a mothership that has no place for it: the ship's death lets go of
// the first twice.
TEST_F(SaveLinks, EscortsAndMothershipsThatDoNotNameEachOtherAreRefused) {
    const auto swap = [] {
        auto* ship = dynamic_cast<AsoozelMirB*>(Spawn(DEMO_MOTHERSHIP, 0));
        if (!ship || !ship->Part(0) || !ship->Part(1)) return 4;
        Unit* first = ship->Part(0);
        Unit* second = ship->Part(1);
        if (!ship->DetachPart(second->InstanceIndex())) return 5;
        return ship->AttachPart(first->InstanceIndex(), PART_EMPTY) ? 0 : 6;
    };
    const auto killShips = [] {
        for (K2Object* s : All_Of(DEMO_MOTHERSHIP)) Kill(s);
    };
    EXPECT_EQ(Outcome("escorts_not_named.sav", 200, swap, killShips), "refused");
}

TEST_F(SaveLinks, ASiteWithANegativeAmountIsRefused) {
    const auto drain = [] {
        auto* site = dynamic_cast<KiOre*>(Demo_Unit(DEMO_KI_SITE, DEMO_NEUTRAL_TEAM));
        if (!site) return 4;
        site->SetKiOreAmount(-500);
        return 0;
    };
    EXPECT_EQ(Outcome("site_negative_amount.sav", 200, drain), "refused");
}

}  // namespace save_links
