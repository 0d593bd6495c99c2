// A unit's draw on a recording shape: the construction fade, the hero's
// level look, the outline under the mouse, hidden units, the team colour
// and the cross-fade of a structure changing its kind.
#include <gtest/gtest.h>

#include "tests/units/draw_fixture.h"
#include "tools/formats/mot_writer.h"

using namespace draw_test;

namespace {

// This bit and the next go into effects1 and choose the path a draw takes: the construction fade
// or the change of kind. In the tests here both paths return 0 from Draw even when something is
// drawn, so what was drawn is read from Calls.
constexpr u32 UNDER_CONSTRUCTION = 0x1000;
constexpr u32 CHANGING = 0x800;
// Belongs to propertyFlags, unlike the two bits above. Arm sets it along with the attacker.
constexpr u32 SHOWS_WEAPON = 0x100000;
constexpr i32 DRAW_HERO_KIND = 1003;

// A weapon carried in hand: its own shape and charge flags.
class HeldWeapon : public unit_test::Thing {
  public:
    HeldWeapon(u16 kind, Shape* s) : Thing(kind), held(s) {}
    Shape* GetShape() override { return held; }
    i32 GetChargeFlags() override { return charge; }
    Shape* held;
    // Zero gives no glow. The glow test sets it to 1 after arming the unit.
    i32 charge = 0;
};

// A change of kind under way: steps done of a total, to a target kind.
class Change : public WorkOrder {
  public:
    // Takes the steps done, the total and the target kind. A total of 0 is a valid input and is
    // used below to check the division.
    Change(float d, float t, i32 k) : done(d), total(t), target(k) {}
    float GetProgress() override { return done; }
    float GetTotal() override { return total; }
    i32 GetThirdValue() override { return 0; }
    i32 Remaining() override { return 0; }
    i32 GetState() override { return 1; }
    i32 TargetId() override { return target; }
    i32 SL(SaveLoadManager*) override { return 1; }
    float done, total;
    i32 target;
};

// The shapes write each call they receive to Calls as text, and the tests read position, alpha,
// light and tint back from it. Setting up a unit may leave calls behind too, so several tests
// clear the list just before the draw.
class UnitDraw : public DrawEnv {
  protected:
    // Gives the unit a weapon of that kind on the named shape.
    HeldWeapon* Arm(DrawUnit* u, i32 weaponKind, RecShape* held, i32 weaponId = 0) {
        // Without an explicit id the definition follows from the kind: kind 2 becomes 2042.
        // Different kinds therefore do not share a definition.
        if (weaponId == 0) weaponId = 2040 + weaponKind;
        const DefRow row = Weapon_Row(weaponId, "W").i32_at(13, weaponKind);
        // The definition has to exist before Load_Definition fetches it by the same id for the
        // weapon.
        EXPECT_EQ(Create_Definition(weaponId, row.str().data(), WEAPON_ROW_SIZE), 1);
        auto* weapon = new HeldWeapon(static_cast<u16>(weaponId), held);
        weapon->definition = Load_Definition(static_cast<u16>(weaponId));
        auto* set = new unit_test::StandInAttacker;
        set->weapons = {weapon};
        u->SetAttacker(set);
        u->propertyFlags |= SHOWS_WEAPON;
        return weapon;
    }
    static std::vector<std::string> Alphas(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& c : Calls)
            if (c.rfind(prefix + " alpha", 0) == 0) out.push_back(c.substr(0, c.find(" at")));
        return out;
    }
};

// Draw calls are the clock of the fade. The first 19 show nothing, draw 20 starts at alpha 0 and
// each later one adds the step of the tribe. Draw 82 reaches 62 * 2 = 124 or 62 * 3 = 186, and
// from draw 83 on the pulse sets the alpha.
TEST_F(UnitDraw, ConstructionStaysHiddenThenFadesInByTribe) {
    const struct {
        i32 kind;
        i32 step;
        i32 lastFade;
        i32 pulsing;
        const char* light;
    } cases[] = {
        {1501, 2, 124, 125, "light 41,193,255"},  // tribe 1
        {1540, 2, 124, 200, "light 41,193,41"},   // tribe 3
        {1520, 3, 186, 130, "light 255,193,41"},  // tribe 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        RecShape s("unit");
        DrawUnit* u = Make(c.kind, LOCAL_TEAM, &s);
        u->effects1 = UNDER_CONSTRUCTION;
        // High enough that the finished look does not come in yet; the next test uses 100 to bring
        // it in.
        u->constructionCounter = 500;
        Calls.clear();
        for (i32 n = 1; n <= 19; ++n) EXPECT_EQ(Draw(u), 0);
        EXPECT_TRUE(Calls.empty());
        for (i32 n = 20; n <= 82; ++n) {
            EXPECT_EQ(Draw(u), 0);
            EXPECT_EQ(Calls.back().substr(0, Calls.back().find(" at")),
                      Text("unit alpha %d", c.step * (n - 20)));
        }
        EXPECT_EQ(Calls.back().substr(0, Calls.back().find(" at")),
                  Text("unit alpha %d", c.lastFade));
        EXPECT_NE(Calls[0].find(c.light), std::string::npos) << Calls[0];
        Draw(u);
        EXPECT_EQ(Calls.back().substr(0, Calls.back().find(" at")),
                  Text("unit alpha %d", c.pulsing));
        // Draws 20 to 82 make 63 calls and the first pulsing draw one more.
        EXPECT_EQ(Calls.size(), 64u);
        delete u;
    }
}

TEST_F(UnitDraw, FinishingStructureFadesItsFinishedLookIn) {
    RecShape s("unit");
    DrawUnit* u = Make(1501, LOCAL_TEAM, &s);
    u->effects1 = UNDER_CONSTRUCTION;
    // Puts the structure past the fade-in without 83 draws, so the pulse path is tested on its
    // own.
    u->pulseCounter = 90;
    u->constructionCounter = 100;
    Draw(u);
    ASSERT_EQ(Calls.size(), 2u);
    // With constructionCounter at 100 there are two passes in one draw: the construction look in
    // the light of its tribe, then the finished look over it in white light.
    EXPECT_EQ(Calls[0], "unit alpha 100 at 60,30 light 41,193,255 tint 000000 z 4");
    EXPECT_EQ(Calls[1], "unit alpha 55 at 60,30 light 255,255,255 tint 000000 z 4");
}

TEST_F(UnitDraw, PulseTurnsAtItsTopAndBottom) {
    RecShape s("unit");
    DrawUnit* u = Make(1520, LOCAL_TEAM, &s);
    u->effects1 = UNDER_CONSTRUCTION;
    u->pulseCounter = 90;
    // A step is 5, so 245 reaches 250 and the direction flips to 0. The second draw relies on that
    // direction: from 5 it falls to 0 and flips back to 1.
    u->pulseValue = 245;
    Draw(u);
    EXPECT_EQ(u->pulseValue, 250);
    EXPECT_EQ(u->pulseDirection, 0);
    u->pulseValue = 5;
    Draw(u);
    EXPECT_EQ(u->pulseValue, 0);
    EXPECT_EQ(u->pulseDirection, 1);
}

TEST_F(UnitDraw, HighlightedConstructionIsTintedByRelation) {
    const struct {
        i32 team;
        const char* light;
    } cases[] = {{LOCAL_TEAM, "light 60,255,60"},
                 {ALLY_TEAM, "light 128,128,128"},
                 {ENEMY_TEAM, "light 255,60,60"}};
    for (const auto& c : cases) {
        RecShape s("unit");
        DrawUnit* u = Make(1520, c.team, &s);
        u->effects1 = UNDER_CONSTRUCTION;
        // Lies inside the fade-in range of 20 to 82, so the draw is visible and makes a single
        // pass. The colour of the relation takes the place of the tribe's light.
        u->pulseCounter = 40;
        Highlight_Instance = u->InstanceIndex();
        Calls.clear();
        Draw(u);
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_NE(Calls[0].find(c.light), std::string::npos) << Calls[0];
        delete u;
    }
}

// A draw counter at its top stays there: the structure stays visible.
TEST_F(UnitDraw, LongConstructionNeverWrapsToHidden) {
    RecShape s("unit");
    DrawUnit* u = Make(1501, LOCAL_TEAM, &s);
    u->effects1 = UNDER_CONSTRUCTION;
    u->constructionCounter = 500;
    // The first draw brings the counter to its maximum and the second must leave it there. A wrap
    // to a negative value would fall below 20, where the structure is hidden, and the second call
    // would be missing.
    u->pulseCounter = INT16_MAX - 1;
    Draw(u);
    Draw(u);
    EXPECT_EQ(u->pulseCounter, INT16_MAX);
    EXPECT_EQ(Calls.size(), 2u);
}

TEST_F(UnitDraw, StructureBeingBuiltElsewhereIsNotDrawn) {
    RecShape s("unit");
    DrawUnit* u = Make(1501, LOCAL_TEAM, &s);
    // The construction flag is not set here, so the counter alone decides: 7 hides the structure,
    // while 1 lets it be drawn as usual with a return of 1.
    u->constructionCounter = 7;
    EXPECT_EQ(Draw(u), 0);
    EXPECT_TRUE(Calls.empty());
    u->constructionCounter = 1;
    EXPECT_EQ(Draw(u), 1);
    EXPECT_EQ(Calls.size(), 1u);
}

TEST_F(UnitDraw, HeroShowsItsLevelLookOnItselfAndItsWeapon) {
    const struct {
        i32 level;
        i32 variant;
        i32 weaponVariant;
    } cases[] = {{2, 0, 0}, {3, 1, 1}, {6, 2, 1}, {20, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        RecShape s("unit");
        RecShape held("weapon");
        // Limits the weapon to one variant beyond the plain one. At level 6 the hero shows variant
        // 2 while its weapon stays at 1.
        held.variantCount = 1;
        DrawUnit* u = Make(DRAW_HERO_KIND, LOCAL_TEAM, &s);
        u->level = static_cast<u8>(c.level);
        Arm(u, 2, &held);
        Calls.clear();
        EXPECT_EQ(Draw(u), 1);
        // The order matters: the weapon is attached and both looks are chosen before the draw,
        // then both attachments are taken off and the weapon's group is hidden again.
        const std::vector<std::string> expected = {"unit attach 6,0",
                                                   Text("unit variant %d", c.variant),
                                                   Text("weapon show group %d", c.weaponVariant),
                                                   "unit draw 60,30 frame 0 z 4 tint 000000",
                                                   "unit detach 6,0",
                                                   "unit detach 6,1",
                                                   Text("weapon hide group %d", c.weaponVariant)};
        EXPECT_EQ(Calls, expected);
        delete u;
    }
}

TEST_F(UnitDraw, UnitUnderTheMouseGetsFourOutlinePassesThenOne) {
    const struct {
        i32 team;
        const char* colour;
    } cases[] = {{LOCAL_TEAM, "0,160,0"}, {ALLY_TEAM, "160,160,160"}, {ENEMY_TEAM, "160,0,0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.team);
        RecShape s("unit");
        DrawUnit* u = Make(1001, c.team, &s);
        Highlight_Instance = u->InstanceIndex();
        Calls.clear();
        EXPECT_EQ(Draw(u), 1);
        const std::string in = std::string(" in ") + c.colour;
        // The outline is the same shape drawn one point up, down, left and right of 60,30, with
        // the normal draw last so that it covers the middle.
        const std::vector<std::string> expected = {
            "unit outline 60,29" + in, "unit outline 60,31" + in, "unit outline 59,30" + in,
            "unit outline 61,30" + in, Text("unit draw 60,30 frame 0 z 4 tint %06x", 0x0)};
        ASSERT_EQ(Calls.size(), 5u);
        for (i32 i = 0; i < 4; ++i) EXPECT_EQ(Calls[i], expected[i]);
        EXPECT_EQ(Calls[4].substr(0, 14), "unit draw 60,3");
        // The passes shift the shape through these global offsets. If they were not set back to 0,
        // whatever is drawn next would be displaced.
        EXPECT_EQ(Draw_Offset_X, 0);
        EXPECT_EQ(Draw_Offset_Y, 0);
        // Off the mouse: one plain pass, the highlight switch back off.
        Highlight_Instance = -1;
        Calls.clear();
        Draw(u);
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_EQ(Calls[0].substr(0, 15), "unit draw 60,30");
        delete u;
    }
}

TEST_F(UnitDraw, MissingPartsStayHiddenThroughEveryPass) {
    RecShape s("unit");
    DrawUnit* u = Make(1104, LOCAL_TEAM, &s);
    Highlight_Instance = u->InstanceIndex();
    Draw(u);
    // One hide, four outline passes, the normal draw and one show make seven. The mouse highlight
    // is used here to get several passes between hiding and showing.
    ASSERT_EQ(Calls.size(), 7u);
    EXPECT_EQ(Calls.front(), "unit hide part 1");
    EXPECT_EQ(Calls.back(), "unit show part 1");
}

// The glow of a charged special weapon runs along its blade through the
// carrier's nodes 2 and 3, which lead to the held weapon, at the unit's
// screen point.
TEST_F(UnitDraw, HiddenUnitIsTranslucentAndItsGlowFollowsWhoSeesIt) {
    // Stands in for the driver's quad call and records the midpoint of the first and last corner,
    // which is where the glow starts.
    Driver_Table.Drv_Draw_Quad = [](MeshVertex* a, MeshVertex*, MeshVertex*, MeshVertex* d) {
        Calls.push_back(
            Text("glow from %g,%g", (a->screenX + d->screenX) / 2, (a->screenY + d->screenY) / 2));
        return 1;
    };
    // An enemy with no cloak level is not seen at all and gets no glow, while a level of 90 is
    // used as the alpha. For the local team, an ally or an observer the alpha does not fall below
    // 120: 50 is raised to 120 and 200 stays.
    const struct {
        i32 team;
        i32 cloak;
        i32 observer;
        i32 alpha;
        bool glow;
    } cases[] = {
        {ENEMY_TEAM, 0, 0, 0, false},   {ENEMY_TEAM, 0, 1, 120, true},
        {ENEMY_TEAM, 90, 0, 90, true},  {LOCAL_TEAM, 50, 0, 120, true},
        {ALLY_TEAM, 200, 0, 200, true}, {LOCAL_TEAM, 0, 0, 120, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.team << " " << c.cloak << " " << c.observer);
        local.observer = c.observer;
        RecShape s("unit");
        RecShape held("weapon");
        DrawUnit* u = Make(1001, c.team, &s);
        u->cloakLevel = static_cast<u8>(c.cloak);
        // The blade runs from (-2, 4, 0) to (10, -7, 20).
        Arm(u, 4, &held, 2012)->charge = 1;
        Calls.clear();
        EXPECT_EQ(Draw(u), 1);
        EXPECT_EQ(Alphas("unit"), std::vector<std::string>{Text("unit alpha %d", c.alpha)});
        std::vector<std::string> glows;
        for (const std::string& call : Calls)
            if (call.rfind("glow", 0) == 0 || call.rfind("unit project", 0) == 0)
                glows.push_back(call);
        if (c.glow)
            EXPECT_EQ(glows, (std::vector<std::string>{
                                 "unit project node 2 -2,4,0", "unit project node 2 10,-7,20",
                                 "glow from 58,34", "unit project node 3 -2,4,0",
                                 "unit project node 3 10,-7,20", "glow from 58,34"}));
        else
            EXPECT_TRUE(glows.empty());
        delete u;
    }
}

TEST_F(UnitDraw, TeamColourGivesWayToConfusionAndPossession) {
    const struct {
        u32 effects1;
        u32 effects2;
        u32 colour;
    } cases[] = {{0, 0, 0x060402}, {0x1, 0, 0}, {0, 0x80, 0x140000}};
    for (const auto& c : cases) {
        RecShape s("unit");
        RecShape held("weapon");
        DrawUnit* u = Make(1001, 2, &s);
        u->effects1 = c.effects1;
        u->effects2 = c.effects2;
        Arm(u, 2, &held);
        Draw(u);
        EXPECT_EQ(s.tint, c.colour);
        EXPECT_EQ(held.tint, c.colour);
        delete u;
    }
}

TEST_F(UnitDraw, ChangingStructureCrossFadesByStepsDone) {
    // The target look is loaded from this file, so it must be written before kind 1520 is defined
    // and drawn. Its action name NEXT tells its calls apart from those of the current look.
    dir.write("U520.MOT", MotWriter().action({"NEXT"}).str());
    Define(1520);
    // One step of four gives the target 255 / 4 = 63 and leaves 255 - 63 = 192 for the current
    // look. The two always add up to 255 in these rows.
    const struct {
        float done;
        float total;
        i32 target;
        std::vector<std::string> alphas;
    } cases[] = {
        {1.0f, 4.0f, 1520, {"unit alpha 192", "NEXT alpha 63"}},
        // A change of no steps is done, never a division by zero.
        {0.0f, 0.0f, 1520, {"unit alpha 0", "NEXT alpha 255"}},
        // No change under way: the current look alone.
        {0.0f, -1.0f, 0, {"unit alpha 255"}},
    };
    for (const auto& c : cases) {
        RecShape s("unit");
        DrawUnit* u = Make(1521, LOCAL_TEAM, &s);
        u->effects1 = CHANGING;
        // A negative total in the table means that no work order is attached, which is a different
        // case from a total of 0.
        if (c.total >= 0.0f) u->workOrders[WORK_MUTATE] = new Change(c.done, c.total, c.target);
        Calls.clear();
        EXPECT_EQ(Draw(u), 0);
        std::vector<std::string> alphas;
        for (const std::string& call : Calls) alphas.push_back(call.substr(0, call.find(" at")));
        EXPECT_EQ(alphas, c.alphas);
        delete u;
    }
}

// No work order is attached, so only the flag and the kind decide. Kinds 1001 and 1003 are still
// drawn once and the others not at all, and Draw returns 0 either way.
TEST_F(UnitDraw, ChangingUnitsAreDrawnByTribe) {
    const struct {
        i32 kind;
        size_t draws;
    } cases[] = {{1001, 1}, {1003, 1}, {1116, 0}, {1117, 0}, {1046, 0}, {1501, 0}, {1500, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        RecShape s("unit");
        DrawUnit* u = Make(c.kind, LOCAL_TEAM, &s);
        u->effects1 = CHANGING;
        Calls.clear();
        EXPECT_EQ(Draw(u), 0);
        EXPECT_EQ(Calls.size(), c.draws);
        delete u;
    }
}

}  // namespace
