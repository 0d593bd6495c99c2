// The battle panel's information area on the demo battle's units, chosen
// through the selection code: the experience bar of a hero, what an enemy's
// work keeps to itself, each work's text and percentage, the weapon's
// damage and bonus, empty bars where a maximum is 0, the mana only of units
// that have it, an idle unit's status line, speed and sight, structures'
// yields and sites' amounts, and a selection of several kinds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ai/team/team.h"
#include "control/panel/battle_panel.h"
#include "control/select/unit_control.h"
#include "control/text/text_tables.h"
#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/shell/game_fonts.h"
#include "engine/files/pack.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_camp_units.h"
#include "tests/sim/demo_unit_row.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/info_area_probe.h"
#include "tools/demo/demo_defs.h"
#include "tools/formats/def_row_writer.h"
#include "ui/text/text_measure.h"
#include "units/build/build_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_parts.h"
#include "units/unit/work_state.h"
#include "world/world_hooks.h"

namespace {

using namespace control_battle;
using namespace info_probe;

// The unit's experience, which only kills change in a battle.
struct ExperienceOf : Unit {
    // Experience cannot be named from outside the class, but a derived struct may form the member
    // pointer. Its type is a pointer to a member of Unit, so it applies to any Unit without a
    // cast.
    static constexpr u16 Unit::*field = &ExperienceOf::experience;
};

// The tests split in two: the body passed to Areas acts in the battle and prints, and the checks
// outside read the parsed result. Unit pointers do not cross over, so a value needed by a check is
// printed as a note or a text line.
class InfoArea : public DemoBattleFixture {
  protected:
    // The body's areas, printed after the battle began and the area opened.
    template <class F>
    std::vector<std::vector<Item>> Areas(F body) {
        // Area and pictures are set up before the body runs, so it can show areas at once.
        // Read_Areas closes an area at each "end" line and drops whatever is printed after the
        // last one, so a note has to be printed before the Show it belongs to.
        const std::string out = In_Battle([&](Sim_Battle& battle) {
            Open_Info_Area();
            Load_Panel_Pictures();
            body(battle);
        });
        return Read_Areas(out);
    }
};

// A kind of the first tribe's worker's looks whose definition gives it
// the hit points and mana; its motions load from the open pack.
constexpr i32 DEFINED_KIND = 1133;
// Writes the definition into the running battle and then spawns the unit, so it can only be called
// from a body. The pack and the definition must be in place before the spawn; if either fails, the
// process ends with status 5.
Unit* Spawn_Defined(i32 hp, i32 mp) {
    DefRow row = Worker_Looks_Row(DEFINED_KIND, hp);
    row.i32_at(53, mp);
    Motion_Hooks.setLoadLock(0);
    if (!Open_Pack("res") || !Create_Definition(DEFINED_KIND, row.str().data(), UNIT_ROW_SIZE))
        std::_Exit(5);
    return Spawn(DEFINED_KIND, Local_Team());
}

// A unit of the kind for the team on a free spot near the object.
Unit* Spawn_Near(i32 kind, i32 team, K2Object* o) {
    // Tries the corners, side middles and centre of growing squares, with r = 60, 90 and so on up
    // to 570, and keeps the first spot where CreateUnit succeeds. With no spot at all the process
    // ends with status 4, so callers need no null check.
    i16 p[3];
    o->GetPosition(p);
    for (i32 r = 60; r < 600; r += 30)
        for (i32 dy = -r; dy <= r; dy += r)
            for (i32 dx = -r; dx <= r; dx += r)
                if (Unit* u = CreateUnit(-1, kind, Pack_XY(p[0] + dx, p[1] + dy),
                                         CurrentMap->GetGroundHeight(p[0] + dx, p[1] + dy), team))
                    return u;
    std::_Exit(4);
}

// A structure of the kind standing built for the team on a free spot.
Unit* Spawn_Built(i32 kind, i32 team) {
    // Scans a grid of 60 units row by row, x from 300 to 1380 and y from 700 to 1360, and takes
    // the first place that accepts the structure.
    for (i32 y = 700; y < 1400; y += 60)
        for (i32 x = 300; x < 1400; x += 60)
            if (Unit* u = CreateUnitAt(kind, Pack_XY(x, y), CurrentMap->GetGroundHeight(x, y), team,
                                       0, 0))
                return u;
    std::_Exit(4);
}

// The first live structure of the kind on the team.
Unit* Structure_Of(i32 kind, i32 team) {
    // Empty slots and objects that are not units drop out through the dynamic_cast, which gives
    // null for both. Life state 1 is passed over, and finding nothing ends the process with status
    // 6 instead of returning null.
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (auto* u = dynamic_cast<Unit*>(InstTbl[i]);
            u && u->ID() == kind && u->GetTeam() == team && u->GetLifeState() != 1)
            return u;
    std::_Exit(6);
}

// The command centre of the team's tribe.
Unit* Centre_Of(i32 team) {
    // Looks for every demo tribe's centre kind, so it does not assume that a team's number is its
    // tribe's index.
    for (const DemoTribe& t : Demo_Tribes())
        for (i32 i = 0; i < MAX_INSTANCES; ++i)
            if (auto* u = dynamic_cast<Unit*>(InstTbl[i]);
                u && u->ID() == t.commandCentre && u->GetTeam() == team)
                return u;
    std::_Exit(6);
}

// The order for the unit through the battle's command path, ten ticks on.
Cmd Order(K2Object* u, i32 code, i32 param, i32 x = 0, i32 y = 0) {
    // The tick is fixed when the order is made, not when it is handed over. An order made before a
    // long run of ticks would already be due, so orders are built right before the ticks that
    // carry them out.
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = static_cast<i32>(GameTick + 10);
    c.unit = u->InstanceIndex();
    c.team = static_cast<u8>(u->GetTeam());
    c.code = code;
    c.param1 = param;
    c.x = static_cast<i16>(x);
    c.y = static_cast<i16>(y);
    return c;
}

// The team's structure of the kind under construction, or null.
Unit* Rising(i32 kind, i32 team) {
    // The bit 0x1000 of the first effect mask tells a structure still going up from a finished one
    // of the same kind. Null is an ordinary answer here, since the caller asks again after every
    // tick.
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (auto* u = dynamic_cast<Unit*>(InstTbl[i]);
            u && u->ID() == kind && u->GetTeam() == team && u->TestEffect(0x1000, 0))
            return u;
    return nullptr;
}

// The order of the list matters: with several kinds selected, the area shows the name, portrait
// and points of the first unit.
void Select_For_Info(std::vector<K2Object*> units) {
    SelectUnits(units.data(), static_cast<i32>(units.size()), 0);
}

// Rebuilds the area from the current selection and prints it, so each call adds exactly one area
// to the result. Changes to a unit appear only after another Show; the selection itself may stay
// as it is.
void Show(Container* area, i32 event = 1) {
    InfoArea_Rebuild(event, nullptr);
    Print_Area(area);
}

// One hero stays selected while level and experience are set directly, and the area is rebuilt for
// each case, so areas[i] belongs to cases[i].
TEST_F(InfoArea, AHerosExperienceBarFillsAtItsNextLevel) {
    struct Case {
        int level, experience;
        const char* text;
        int frame;
    };
    // The text shows a tenth of the experience, cut: 499 gives 49. The bar has frames 0 to 21 and
    // is cut too: 250 of 500 is 10.5 and gives 10, 499 gives 20, and only the full amount gives
    // 21. Level 1 needs 1500, so 500 gives 7. Beyond the need the text runs on to 900/50 while the
    // bar stays at 21.
    const Case cases[] = {
        {0, 0, "0/50", 0},       {0, 250, "25/50", 10}, {0, 499, "49/50", 20},
        {0, 500, "50/50", 21},   {1, 500, "50/150", 7}, {1, 1500, "150/150", 21},
        {0, 9000, "900/50", 21},
    };
    const auto areas = Areas([&](Sim_Battle&) {
        Unit* hero = Spawn(DEMO_HERO, Local_Team());
        Select_For_Info({hero});
        for (const Case& c : cases) {
            hero->SetLevel(c.level);
            hero->*ExperienceOf::field = static_cast<u16>(c.experience);
            Show(Panel_Controls.infoArea);
        }
    });
    ASSERT_EQ(areas.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        const Item* icon = At(areas[i], 112, 65);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->id, 648);
        // The values are right-aligned, so their left edge moves with the width of the text. The
        // search therefore goes by row and a range of x, not by an exact point.
        const Item* text = Text_In_Row(areas[i], 66, 100, 188);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->label, cases[i].text);
        const Item* bar = At(areas[i], 140, 77);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->id, 9);
        EXPECT_EQ(bar->frame, cases[i].frame);
    }
}

// Each of the two units meets one condition and misses the other: the enemy's hero is not
// commanded by the local player, and the own fighter is no hero.
TEST_F(InfoArea, ExperienceIsShownOnlyForHeroesTheLocalPlayerCommands) {
    const auto areas = Areas([&](Sim_Battle&) {
        const i32 enemy = 1 - Local_Team();
        for (Unit* u : {Spawn(DEMO_HERO, enemy), Spawn(Demo_Tribes()[0].fighter, Local_Team())}) {
            Select_For_Info({u});
            Show(Panel_Controls.infoArea);
        }
    });
    ASSERT_EQ(areas.size(), 2u);
    for (const auto& area : areas) {
        // Without this check an area that stayed empty would satisfy the three that follow.
        ASSERT_NE(At(area, 112, 21), nullptr);  // the hit points are there
        EXPECT_EQ(At(area, 112, 65), nullptr);
        EXPECT_EQ(At(area, 140, 77), nullptr);
        EXPECT_EQ(Text_In_Row(area, 66, 0, 300), nullptr);
    }
}

// Both centres start the same research and run for the same ticks, so whatever the two areas show
// differently comes from whose centre it is.
TEST_F(InfoArea, AnEnemysResearchShowsItsBarsButNeitherNameNorPercentage) {
    const auto areas = Areas([&](Sim_Battle& battle) {
        for (i32 team : {Local_Team(), 1 - Local_Team()}) {
            Unit* centre = Centre_Of(team);
            centre->SetEffect(0x8000, 0);
            // A research that cannot start ends the process with status 7, so the checks never run
            // on a centre without work.
            if (!static_cast<WorkOrder*>(centre->GetResearch())->Start(DEMO_KI_TRADE))
                std::_Exit(7);
        }
        // An own fighter beside the enemy's centre lets the local player see it.
        Spawn_Near(Demo_Tribes()[0].fighter, Local_Team(), Centre_Of(1 - Local_Team()));
        // The 90 ticks have to leave the research under way: the checks want a percentage above 0
        // and below 100. A much shorter or longer research time would need another number here.
        Run_For(battle, 90);
        for (i32 team : {Local_Team(), 1 - Local_Team()}) {
            Select_For_Info({Centre_Of(team)});
            Show(Panel_Controls.infoArea);
        }
    });
    ASSERT_EQ(areas.size(), 2u);
    const Item* percent = At(areas[0], 224, 46);
    ASSERT_NE(percent, nullptr);
    ASSERT_TRUE(percent->text);
    EXPECT_NE(percent->label, "0 %");
    EXPECT_EQ(percent->label.substr(percent->label.size() - 2), " %");
    const int shown = std::stoi(percent->label);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 100);
    const Item* name = At(areas[0], 112, 65);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->label, "Ki trade");
    const auto& enemy = areas[1];
    EXPECT_NE(At(enemy, 112, 21), nullptr);  // the hit points' icon
    EXPECT_NE(At(enemy, 140, 32), nullptr);  // and bar
    EXPECT_EQ(At(enemy, 224, 46), nullptr);
    EXPECT_EQ(At(enemy, 112, 65), nullptr);
    // The enemy's percentage must not turn up anywhere, so every label is searched and not just
    // the place where the own one stands.
    for (const Item& it : enemy) EXPECT_EQ(it.label.find('%'), std::string::npos) << it.label;
}

// The percentage's number; -1 when the text is not a number and the sign.
int Percent_Of(const Item* it, const std::string& sign) {
    // The sign is matched exactly, space included: "12 %" with the sign " %" gives 12, but with
    // "%" it leaves "12 " and gives -1. A label that is only the sign gives -1 too, so a check for
    // more than 0 also catches a missing or malformed text.
    if (it == nullptr || !it->text || it->label.size() <= sign.size() ||
        it->label.substr(it->label.size() - sign.size()) != sign)
        return -1;
    const std::string number = it->label.substr(0, it->label.size() - sign.size());
    return number.find_first_not_of("0123456789") == std::string::npos ? std::stoi(number) : -1;
}

// Three kinds of work are brought under way in one battle, and each unit's area is printed with
// notes of what GetWorkState says. The notes show that the unit really is at that work, the area
// how the panel presents it.
TEST_F(InfoArea, EachWorkShowsItsTextAndPercentage) {
    const auto areas = Areas([&](Sim_Battle& battle) {
        // The west camp's worker places its housing at the free spot beside
        // the camp; a mason changes kind; the centre trains two workers.
        const DemoTribe& t = Demo_Tribes()[0];
        const i32 local = Local_Team();
        if (InstTbl[WEST_WORKER]->GetTeam() != local) std::_Exit(6);
        Unit* mason = Spawn(DEMO_MASON, local, 700);
        Unit* producer = Centre_Of(local);
        // The housing is paid first: the others start once it rises.
        std::vector<Cmd> orders = {Order(InstTbl[WEST_WORKER], ORDER_BUILD, t.housing, 96, 160)};
        // Tick keeps its place in the list of orders through this index, so it goes back to 0
        // whenever the list is replaced.
        std::size_t next = 0;
        Unit* site = nullptr;
        // Stops at the first tick on which the housing stands as a site, with 600 ticks as the
        // limit. A site that never appears ends the process with status 8.
        for (u32 n = 0; n < 600 && !site; ++n) {
            battle.Tick(orders, &next);
            site = Rising(t.housing, local);
        }
        if (site == nullptr) std::_Exit(8);
        // Built only now, because Order counts its ten ticks from the current one.
        orders = {Order(mason, ORDER_CHANGE, DEMO_SHAOLIN),
                  Order(producer, ORDER_PRODUCE, t.worker),
                  Order(producer, ORDER_PRODUCE, t.worker)};
        next = 0;
        // The orders fall due after ten of these 70 ticks, and the rest brings each work past its
        // start. None may finish, or its progress would leave the open range between 0 and 1.
        for (u32 n = 0; n < 70; ++n) battle.Tick(orders, &next);
        for (Unit* u : {site, mason, producer}) {
            // GetWorkState returns the work and fills two floats: the progress from 0 to 1, and
            // the kind the work is about, turned back into an int for the note.
            float values[2];
            Print_Note("work", GetWorkState(u, values));
            Print_Note("object", static_cast<int>(values[1]));
            Print_Note("progress_in_range", values[0] > 0.0f && values[0] < 1.0f);
            Select_For_Info({u});
            Show(Panel_Controls.infoArea);
        }
    });
    ASSERT_EQ(areas.size(), 3u);
    // The work, the object it is about and its progress: the structure
    // itself, the kind changed into, the kind trained.
    const int works[] = {7, 13, 22};
    // Both arrays follow the order in which the units were shown: site, mason, centre.
    const int objects[] = {Demo_Tribes()[0].housing, DEMO_SHAOLIN, Demo_Tribes()[0].worker};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Note(areas[i], "work"), works[i]);
        EXPECT_EQ(Note(areas[i], "object"), objects[i]);
        EXPECT_EQ(Note(areas[i], "progress_in_range"), 1);
    }
    const Item* building = At(areas[0], 194, 33);
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->label, "Building...");
    // The percentage of a structure going up is written without a space before the sign, those of
    // the other two works with one.
    const int built = Percent_Of(At(areas[0], 257, 40), "%");
    EXPECT_GT(built, 0);
    EXPECT_LT(built, 100);
    const Item* mutating = At(areas[1], 194, 33);
    ASSERT_NE(mutating, nullptr);
    EXPECT_EQ(mutating->label, "Mutating...");
    const int changed = Percent_Of(At(areas[1], 257, 40), " %");
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, 100);
    // The icons of the kind in training and of the next one queued.
    for (const auto& [x, y] : {std::pair{184, 48}, std::pair{207, 23}}) {
        // The kind in training stands at (184, 48) and the next in the queue at (207, 23). Both
        // are workers, because the centre was given the same order twice.
        const Item* icon = At(areas[2], x, y);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->id, Demo_Tribes()[0].worker);
    }
    const int produced = Percent_Of(At(areas[2], 252, 31), " %");
    EXPECT_GT(produced, 0);
    EXPECT_LT(produced, 100);
    // Working units show no idle details: no speed, no status line.
    for (const auto& area : areas) EXPECT_EQ(At(area, 246, 46), nullptr);
}

TEST_F(InfoArea, TheWeaponShowsItsBulletsDamageAndTheLevelAndUpgradeBonus) {
    // The first tribe's fighter: its bullet does 15 (the demo's) or 25 (the
    // bullet defined again); each damage upgrade of its kind adds 2, a level
    // adds a tenth of the damage; the sum is cut.
    struct Case {
        int damage, level, upgrades;
        const char* bonus;  // null: none shown
    };
    // The tenths and the upgrades are added first and the sum is cut afterwards. Damage 15 at
    // level 3 gives 4.5, shown as +4, and with one upgrade 6.5, shown as +6. Damage 25 at level 3
    // with two upgrades gives 7.5 + 4 = 11.5, shown as +11. A sum of 0 shows no bonus at all.
    const Case cases[] = {
        {15, 0, 0, nullptr}, {15, 3, 0, "+4"},   {15, 0, 1, "+2"},
        {15, 3, 1, "+6"},    {15, 10, 1, "+17"}, {25, 0, 0, nullptr},
        {25, 3, 0, "+7"},    {25, 3, 1, "+9"},   {25, 3, 2, "+11"},
    };
    const auto areas = Areas([&](Sim_Battle&) {
        const DemoTribe& tribe = Demo_Tribes()[0];
        Unit* fighter = Spawn(tribe.fighter, Local_Team());
        TeamRecord* team = Team_At(Local_Team());
        Select_For_Info({fighter});
        i32 had = 0;
        for (const Case& c : cases) {
            // The bullet is defined again only when the damage changes, which happens once, at the
            // first case with 25. The fighter and its selection stay the same throughout.
            if (Find_Definition(tribe.bullet)->GetDamage() != c.damage) {
                const DefRow bullet = Bullet_Row(tribe.bullet, "BL1")
                                          .i32_at(13, c.damage)
                                          .i32_at(17, c.damage / 2)
                                          .i32_at(29, 16)
                                          .i32_at(65, 100);
                if (!Create_Definition(tribe.bullet, bullet.str().data(), BULLET_ROW_SIZE))
                    std::_Exit(5);
            }
            fighter->SetLevel(c.level);
            // AddTechCount adds to the team's count, so it gets the difference from the case
            // before: going from one upgrade to none passes -1. Passing c.upgrades itself would
            // pile the counts up.
            team->AddTechCount(21003, c.upgrades - had);
            had = c.upgrades;
            Show(Panel_Controls.infoArea);
        }
    });
    ASSERT_EQ(areas.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Item* weapon = At(areas[i], 194, 60);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->id, 896);
        // The damage text stays the bullet's own value in every case; level and upgrades show only
        // in the bonus beside it.
        const Item* damage = At(areas[i], 197, 71);
        ASSERT_NE(damage, nullptr);
        EXPECT_EQ(damage->label, std::to_string(cases[i].damage));
        const Item* bonus = At(areas[i], 200, 60);
        if (cases[i].bonus == nullptr) {
            EXPECT_EQ(bonus, nullptr);
        } else {
            ASSERT_NE(bonus, nullptr);
            EXPECT_EQ(bonus->label, cases[i].bonus);
        }
    }
}

// Three areas are compared: a fighter at full hit points, the same one at about half, and a unit
// whose definition gives it no hit points and no mana.
TEST_F(InfoArea, BarsShowTheShareOfTheirMaximumAndAMaximumOf0AnEmptyBar) {
    const auto areas = Areas([&](Sim_Battle&) {
        Unit* fighter = Spawn(Demo_Tribes()[0].fighter, Local_Team());
        Select_For_Info({fighter});
        Show(Panel_Controls.infoArea);
        fighter->ChangeHP(-(fighter->GetHP() / 2));
        // Written in the form of Print_Area's text lines, so Read_Areas puts it into the next area
        // as an item. The place (900, 900) lies far outside the area's 294 by 87, so it cannot be
        // taken for a control.
        std::printf("text %d %d 0 0 |%d/%d|\n", 900, 900, fighter->GetHP(), fighter->GetMaxHP());
        Show(Panel_Controls.infoArea);
        Unit* empty = Spawn_Defined(0, 0);
        Select_For_Info({empty});
        Show(Panel_Controls.infoArea);
    });
    ASSERT_EQ(areas.size(), 3u);
    const Item* full = At(areas[0], 140, 32);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->frame, 21);
    const Item* half = At(areas[1], 140, 32);
    ASSERT_NE(half, nullptr);
    const Item* values = At(areas[1], 900, 900);
    ASSERT_NE(values, nullptr);
    const Item* text = Text_In_Row(areas[1], 21, 100, 188);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->label, values->label);
    const int hp = std::stoi(values->label);
    const int max = std::stoi(values->label.substr(values->label.find('/') + 1));
    // The share is cut to a whole frame: 50 of 100 hit points would give 1050 / 100 = 10. Frame 21
    // is therefore left to a full bar.
    EXPECT_EQ(half->frame, hp * 21 / max);
    EXPECT_LT(half->frame, 21);
    const Item* none = At(areas[2], 140, 32);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->frame, 0);
    const Item* zero = Text_In_Row(areas[2], 21, 100, 188);
    ASSERT_NE(zero, nullptr);
    // Only the maximum is checked; what stands before the slash is left open.
    EXPECT_EQ(zero->label.substr(zero->label.find('/')), "/0");
}

// The defined kind has 100 hit points and a maximum mana of 0, the hero has both, so the mana row
// is the difference under test.
TEST_F(InfoArea, OnlyAUnitWithManaShowsTheManaIconTextAndBar) {
    const auto areas = Areas([&](Sim_Battle&) {
        for (Unit* u : {Spawn_Defined(100, 0), Spawn(DEMO_HERO, Local_Team())}) {
            Select_For_Info({u});
            Show(Panel_Controls.infoArea);
        }
    });
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(At(areas[0], 112, 43), nullptr);
    // The range from 0 to 300 is wider than the area, so a text anywhere in the mana row would be
    // found.
    EXPECT_EQ(Text_In_Row(areas[0], 43, 0, 300), nullptr);
    EXPECT_EQ(At(areas[0], 140, 54), nullptr);
    const Item* icon = At(areas[1], 112, 43);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->id, 646);
    const Item* text = Text_In_Row(areas[1], 43, 100, 188);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->label,
              std::to_string(DEMO_EFFECT_KIND_MP) + "/" + std::to_string(DEMO_EFFECT_KIND_MP));
    const Item* bar = At(areas[1], 140, 54);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame, 21);
}

// The same three units are selected twice with a different one in front. The count has to stay 3,
// while name, portrait and experience follow the first unit.
TEST_F(InfoArea, SeveralKindsShowTheFirstUnitAndTheCountSelected) {
    const DemoTribe& t = Demo_Tribes()[0];
    const auto areas = Areas([&](Sim_Battle&) {
        Unit* hero = Spawn(DEMO_HERO, Local_Team());
        Unit* a = Spawn(t.fighter, Local_Team());
        Unit* b = Spawn(t.fighter, Local_Team());
        for (std::vector<K2Object*> chosen :
             {std::vector<K2Object*>{a, hero, b}, std::vector<K2Object*>{hero, a, b}}) {
            Select_For_Info(chosen);
            const char* name = GetUnitName(chosen[0]->ID());
            // The name's place depends on its width in the game's font, so the width is measured
            // in the battle and handed over as a note. A width of 47, for instance, puts the name
            // at 109 + (187 - 47) / 2 = 179.
            Print_Note("name_width", name ? Font_StringWidth(SystemFont, name) : -1);
            Show(Panel_Controls.infoArea);
        }
    });
    ASSERT_EQ(areas.size(), 2u);
    struct Expected {
        int portrait;  // 0: the kind has none
        const char* name;
        bool experience;
    };
    const Expected expected[] = {{t.fighter, t.fighterName, false}, {0, "HERO", true}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto& area = areas[i];
        const Item* label = At(area, 194, 21);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->label, "Selected");
        const Item* count = At(area, 252, 31);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->label, "3");
        const Item* portrait = At(area, 9, 6);
        if (expected[i].portrait) {
            ASSERT_NE(portrait, nullptr);
            EXPECT_EQ(portrait->id, expected[i].portrait);
            EXPECT_FALSE(portrait->label.empty());  // its balloon text
        } else {
            EXPECT_EQ(portrait, nullptr);
        }
        // The first unit's name, centred over the right part of the area.
        const Item* name = At(area, 109 + (187 - Note(area, "name_width")) / 2, 6);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->label, expected[i].name);
        // Its hit points and mana (both kinds have MP), and experience
        // only for the hero.
        EXPECT_NE(At(area, 112, 21), nullptr);
        EXPECT_NE(At(area, 112, 43), nullptr);
        // Comparing the two truth values checks both ways: the experience icon has to be there for
        // the hero and missing for the fighter.
        EXPECT_EQ(At(area, 112, 65) != nullptr, expected[i].experience);
        // None of one unit's details.
        EXPECT_EQ(At(area, 194, 60), nullptr);
        EXPECT_EQ(At(area, 234, 21), nullptr);
    }
}

// The hero and the watchtower have a status line and the fighter has none, while speed and sight
// are read from the fighter's area.
TEST_F(InfoArea, AnIdleUnitShowsItsStatusLineSpeedAndSight) {
    const auto areas = Areas([&](Sim_Battle&) {
        const i32 local = Local_Team();
        for (Unit* u : {Spawn(DEMO_HERO, local), Spawn(Demo_Tribes()[0].fighter, local),
                        Spawn_Built(DEMO_WATCHTOWER, local)}) {
            Select_For_Info({u});
            Show(Panel_Controls.infoArea);
        }
    });
    ASSERT_EQ(areas.size(), 3u);
    // Null stands for no line at all, which is the fighter's case.
    const char* lines[] = {"A hero", nullptr, "Reveals hidden units"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Item* line = At(areas[i], 194, 33);
        if (lines[i] == nullptr) {
            EXPECT_EQ(line, nullptr);
        } else {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->label, lines[i]);
        }
    }
    const Item* speed = At(areas[1], 194, 46);
    // The place (194, 46) is shared: a command centre shows its population label there, so the
    // label has to be compared as well as found.
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->label, "Speed");
    const Item* sight = At(areas[1], 246, 46);
    ASSERT_NE(sight, nullptr);
    EXPECT_EQ(sight->label, "Sight");
    const Item* speedValue = At(areas[1], 224, 46);
    const Item* sightValue = At(areas[1], 275, 46);
    ASSERT_NE(speedValue, nullptr);
    ASSERT_NE(sightValue, nullptr);
    // The demo's kinds walk at 60 and see 7 cells far.
    EXPECT_EQ(speedValue->label, "60");
    EXPECT_EQ(sightValue->label, "7");
    // The tower is a structure: its weapon, but neither speed nor level.
    EXPECT_NE(At(areas[2], 194, 60), nullptr);
    // The three checks use places that other units fill, so the weapon icon found just before is
    // what shows that the tower's area was built.
    EXPECT_EQ(At(areas[2], 194, 46), nullptr);
    EXPECT_EQ(At(areas[2], 194, 21), nullptr);
}

TEST_F(InfoArea, TheTwoDisplayedEffectsShowTheirIcons) {
    // A haste shows first (the first display list), a stun second; a
    // confusion comes before the stun in the second list.
    struct Case {
        u32 effects1, effects2;
        const char* first;
        const char* second;
    };
    // The same bit means different things in the two masks: 0x20 is the stun in the first and the
    // slowing in the second. The two icon places are filled independently, so a confusion without
    // a haste leaves the first one empty.
    const Case cases[] = {
        {0, 0, nullptr, nullptr},
        {0x100000, 0, "Hasted", nullptr},
        {0x100000 | 0x20, 0, "Hasted", "Stunned"},
        {0x20 | 0x1, 0, nullptr, "Confused"},
        {0, 0x20, nullptr, "Slowed"},
        {0x200 | 0x20, 0, nullptr, "Wounded"},  // wounded comes before the stun
    };
    const auto areas = Areas([&](Sim_Battle&) {
        Unit* fighter = Spawn(Demo_Tribes()[0].fighter, Local_Team());
        Select_For_Info({fighter});
        for (const Case& c : cases) {
            // A mask of -1 has every bit set, so this clears both effect masks. Without it the
            // haste of one case would still show in the next.
            fighter->ClearEffect(-1, -1);
            fighter->SetEffect(static_cast<i32>(c.effects1), static_cast<i32>(c.effects2));
            Show(Panel_Controls.infoArea);
        }
    });
    ASSERT_EQ(areas.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Pairs each place with its icon and label: x = 246 for the first display list and x = 270
        // for the second, both in row 60. The icon's id belongs to the place, and only the label
        // tells which effect is shown.
        const struct {
            int x, id;
            const char* label;
        } places[] = {{246, 649, cases[i].first}, {270, 650, cases[i].second}};
        for (const auto& p : places) {
            const Item* icon = At(areas[i], p.x, 60);
            if (p.label == nullptr) {
                EXPECT_EQ(icon, nullptr);
                continue;
            }
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->id, p.id);
            EXPECT_EQ(icon->label, p.label);
        }
    }
}

// Sets each of the 64 effect bits alone and asks both display lists what they would show. A new
// entry in either list without an icon is reported here with its mask and bit.
TEST_F(InfoArea, EveryEffectADisplayListNamesHasAnIcon) {
    const auto areas = Areas([&](Sim_Battle&) {
        Unit* fighter = Spawn(Demo_Tribes()[0].fighter, Local_Team());
        for (i32 mask = 0; mask < 2; ++mask)
            for (i32 bit = 0; bit < 32; ++bit) {
                fighter->ClearEffect(-1, -1);
                // Shifted as unsigned, because bit 31 does not fit a signed 32-bit one.
                const i32 b = static_cast<i32>(1u << bit);
                fighter->SetEffect(mask == 0 ? b : 0, mask == 1 ? b : 0);
                // A displayed effect comes as one 64-bit value, its low half and its high half
                // passed on as two separate masks; 0 means that the list shows nothing for this
                // bit.
                for (i64 shown : {fighter->GetEffectDisplay1(), fighter->GetEffectDisplay2()})
                    if (shown != 0 && !Panel_EffectIcon(shown & 0xFFFFFFFF, shown >> 32))
                        std::printf("text 0 0 0 0 |no icon: mask %d bit %d|\n", mask + 1, bit);
            }
        // Closes the single area even when nothing was reported. A body that ended early would
        // leave no area, and the check of the size would fail instead of finding an empty list.
        std::printf("end\n");
    });
    ASSERT_EQ(areas.size(), 1u);
    // Each printed line names one effect without an icon, so all of them are reported in one run.
    for (const Item& it : areas[0]) ADD_FAILURE() << it.label;
}

// The centre stands for structures with a yield and the two neutral sites for those with an
// amount. The sites are looked up on the neutral team, as neither player owns them.
TEST_F(InfoArea, StructuresAndSitesShowTheirYieldsAndAmountsWithoutLevel) {
    const auto areas = Areas([&](Sim_Battle&) {
        Select_For_Info({Centre_Of(Local_Team())});
        Show(Panel_Controls.infoArea);
        for (i32 kind : {DEMO_KI_SITE, DEMO_ORE_SITE}) {
            Select_For_Info({Structure_Of(kind, DEMO_NEUTRAL_TEAM)});
            Show(Panel_Controls.infoArea);
        }
    });
    ASSERT_EQ(areas.size(), 3u);
    const auto& centre = areas[0];
    const Item* yield = At(centre, 194, 46);
    ASSERT_NE(yield, nullptr);
    EXPECT_EQ(yield->label, "Pop:+");
    const Item* room = At(centre, 224, 46);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->label, std::to_string(DEMO_CENTRE_POPULATION));
    EXPECT_EQ(At(centre, 194, 21), nullptr);   // no level
    const Item* points = At(centre, 140, 21);  // left-aligned for structures
    ASSERT_NE(points, nullptr);
    EXPECT_NE(points->label.find('/'), std::string::npos);
    // The icons expected in the hit points' place, in the order the sites were shown: ki first,
    // then ore.
    const int rows[] = {950, 951};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i]);
        const auto& site = areas[1 + i];
        const Item* icon = At(site, 112, 21);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->id, rows[i]);
        const Item* bar = At(site, 140, 32);
        ASSERT_NE(bar, nullptr);
        // Nothing has been taken from the sites yet, so the bar of the amount has to be full.
        EXPECT_EQ(bar->frame, 21);
    }
}

}  // namespace
