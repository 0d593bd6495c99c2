// Taking hits: units whose vital changes are recorded, stand-in bullets
// with the values a bullet hands to the unit it hits, writer-built weapon,
// bullet and unit rows with a damage-factor table, and recorders on every
// hook a hit calls.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/shell/game_random.h"
#include "core/tables/game_tables.h"
#include "core/tables/sfx_tables.h"
#include "tests/units/unit_fixture.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/events/map_events.h"
#include "world/world_hooks.h"

namespace hit_test {

using unit_test::Thing;

using unit_test::Calls;

// Kinds of the fixture.
constexpr u16 FOOT = 1005;         // ground unit: size class 0, 100 HP, 50 MP, class 1
constexpr u16 HEAVY = 1004;        // ground unit: size class 1
constexpr u16 FLYER = 1007;        // flies: class bits 6
constexpr u16 HERO = 1003;         // a hero kind
constexpr u16 WORKER = 1026;       // a worker that may change into 1024
constexpr u16 TOWER = 1505;        // a structure, 200 HP
constexpr u16 TURRET = 1517;       // a turret structure, 200 HP
constexpr u16 WEAPON = 2001;       // a plain weapon: every relation, ground class 1, type 0
constexpr u16 SPELL = 2002;        // a spell of the same reach
// Define_Rows gives this kind no row.
constexpr u16 EVERY_CLASS = 2014;  // a weapon that reaches ground and air
constexpr u16 SHIELD = 2313;       // the damage shield spell: its MP cost sets the cap
constexpr u16 ARROW = 3001;        // 10 ground, 7 air damage
constexpr i32 MISSING_WEAPON = 2999;
constexpr i32 GROUND_MOVER = 2;  // the movement kind of units on the ground

// A unit whose record the tests set, with its HP and MP changes recorded
// (and applied within 0..maximum) in place of the vital operations.
class HitUnit : public unit_test::OpenUnit {
  public:
    using OpenUnit::OpenUnit;
    using Unit::changeFlag;
    using Unit::damageStage;
    using Unit::hitFlag;
    using Unit::hp;
    using Unit::lifeState;
    using Unit::mp;
    using Unit::shieldAbsorbed;
    using Unit::team;
    // The note holds the amount asked for, not the amount applied: at 10 HP, ChangeHP(-30) records
    // "hp -30" and leaves 0. Only hp changes here; lifeState stays as it was even when hp reaches
    // 0.
    void ChangeHP(i32 n) override {
        Note("hp " + std::to_string(n));
        hp = static_cast<i16>(std::clamp(hp + n, 0, GetMaxHP()));
    }
    // A cost beyond the MP left is taken from HP unless mpOnly is set. With 5 MP, ChangeMP(-8, 0)
    // leaves 0 MP and calls ChangeHP(-3), so the log holds the mp line followed by an hp line.
    void ChangeMP(i32 n, i32 mpOnly) override {
        Note("mp " + std::to_string(n) + " " + std::to_string(mpOnly));
        // The sum is kept unclamped, because its sign below tells whether HP has to pay the rest.
        const i32 v = mp + n;
        mp = static_cast<i16>(std::clamp(v, 0, GetMaxMP()));
        if (v < 0 && !mpOnly) ChangeHP(v);
    }
    // The order is recorded by code and first parameter but not carried out. The command is read
    // without a null check.
    i32 SetCmd(const Cmd* c) override {
        Note("order " + std::to_string(c->code) + " " + std::to_string(c->param1));
        return 1;
    }
    i32 ChangeTeam(i32 t) override {
        // Noted before the real change runs, so this line comes ahead of whatever the change
        // itself records.
        Note("team " + std::to_string(t));
        return Unit::ChangeTeam(t);
    }
    K2Object* GetFirstPassenger() override { return passenger; }
    // The unit's ID comes first here, as in "7 hp -10" for unit 7, while the hook recorders of
    // HitEnv put the name first. Called compares whole strings, so a test must use the right form.
    void Note(const std::string& what) { Calls.push_back(std::to_string(ID()) + " " + what); }
    K2Object* passenger = nullptr;
};

// A bullet as the hit reads it: its damage comes from its definition
// unless it carries its own.
class StandInBullet : public Thing {
  public:
    // The definition is looked up once, at construction, so the row has to exist by then. Without
    // one the damage is 0 until Carry is called.
    explicit StandInBullet(u16 kind) : Thing(kind) { definition = Find_Definition(kind); }
    i32 IsBullet() override { return 1; }
    K2Object* GetOwner() override { return owner; }
    i32 GetWeaponId() override { return weapon; }
    i32 GetChargeFlags() override { return charges; }
    i32 IsReflected() override { return reflected; }
    i16 GetStatModifier() override { return bonus; }
    i32 GetGroundDamage() override {
        // Carried damage wins even when it is zero: after Carry(0, 0) a bullet whose row says 10
        // deals 0.
        return carries ? ground : definition ? definition->GetDamage() : 0;
    }
    i32 GetAirDamage() override { return carries ? air : definition ? definition->GetParamT() : 0; }
    // Sets both damages at once; there is no call that returns the bullet to its definition's
    // values.
    void Carry(i32 g, i32 a) {
        carries = true;
        ground = g;
        air = a;
    }
    K2Object* owner = nullptr;
    i32 weapon = WEAPON;
    i32 charges = 0;
    i32 reflected = 0;
    i16 bonus = 0;
    bool carries = false;
    i32 ground = 0;
    i32 air = 0;
};

// Effect rows stand for what they are: a code, or a hit or wound visual of
// (selector, class). The recorder names them.
inline char CodeRows[80];
// Only the addresses of these chars matter. One char per effect makes the distance from the first
// element equal to the effect's index.
inline char ScenarioRows[2][SFX_SCENARIO_ROWS][SFX_SCENARIO_COLUMNS];
// Room for codes 1 to 79 and a closing entry with key 0.
inline SFXKeyedRow CodeTable[80];

// Turns a row's address back into readable text. These pointers do not lead to real SFXDef
// objects, so they may be compared and subtracted but not read through.
inline std::string Effect_Name(const SFXDef* row) {
    const char* p = reinterpret_cast<const char*>(row);
    if (!row) return "none";
    // This range test has to come before the subtraction below, which takes every other address to
    // lie in ScenarioRows.
    if (p >= CodeRows && p < CodeRows + sizeof CodeRows)
        return "code " + std::to_string(p - CodeRows);
    const i32 at = static_cast<i32>(p - &ScenarioRows[0][0][0]);
    const i32 perTable = SFX_SCENARIO_ROWS * SFX_SCENARIO_COLUMNS;
    // Undoes the array indexing: table first, then row, then column. The address of
    // ScenarioRows[1][2][3] gives perTable + 2 * SFX_SCENARIO_COLUMNS + 3, which reads "wound 2
    // 3".
    return std::string(at / perTable == 0 ? "hit " : "wound ") +
           std::to_string(at % perTable / SFX_SCENARIO_COLUMNS) + " " +
           std::to_string(at % SFX_SCENARIO_COLUMNS);
}

// The tests share Calls, Result and the global hook tables, so SetUp puts them into a known state
// for each test. A test then makes units and a bullet, calls Hit, and checks the outcome and the
// recorded lines.
class HitEnv : public unit_test::UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        Unit_Place_Hooks = {};
        Unit_Hit_Hooks = {};
        World_Hooks = {};
        Reset_Attack_Alerts();
        Calls.clear();
        // Has to follow the clearing of the hook tables above, which would otherwise wipe the
        // recorders.
        Install_Recorders();
        Define_Rows();
        // A fixed seed makes the random draws of a hit the same on every run.
        Game_Srand(1);
        Result = 1;
    }
    void TearDown() override {
        SFX_Tables = {};
        Unit_Place_Hooks = {};
        Unit_Hit_Hooks = {};
        World_Hooks = {};
        Reset_Attack_Alerts();
        UnitEnv::TearDown();
    }

    // A unit of the kind on the team, with HP and MP as given.
    static HitUnit* Make(u16 kind, i32 team = 0, i32 hp = -1, i32 mp = -1) {
        auto* u = new HitUnit(kind);
        u->SetTeamIndex(team);
        // Any negative value keeps what the constructor set, while 0 is a real value that makes a
        // unit with no HP.
        if (hp >= 0) u->hp = static_cast<i16>(hp);
        if (mp >= 0) u->mp = static_cast<i16>(mp);
        return u;
    }
    // Makes the bullet's row on first use, with 10 and 7 as its damages whatever the kind. A row
    // the test defined earlier is kept, so special bullets must be defined before this call. The
    // default team 1 differs from Make's default 0, which puts shooter and target on different
    // teams.
    static StandInBullet* Bullet(u16 kind, K2Object* owner, i32 team = 1) {
        if (!Find_Definition(kind)) {
            const DefRow row = Bullet_Row(kind, "B").i32_at(13, 10).i32_at(17, 7);
            // EXPECT rather than ASSERT, because ASSERT can only be used in a function that
            // returns void.
            EXPECT_EQ(Create_Definition(kind, row.str().data(), BULLET_ROW_SIZE), 1);
        }
        auto* b = new StandInBullet(kind);
        b->owner = owner;
        b->team = team;
        return b;
    }
    // The damage out-value and the result of one hit.
    struct Outcome {
        i32 damage;
        i32 result;
    };
    // The preset shows whether the hit wrote the damage at all: an untouched out-value comes back
    // as -77, which cannot be mistaken for a written 0.
    static Outcome Hit(Unit* u, K2Object* b, i32 preset = -77) {
        i32 d = preset;
        const i32 r = u->Hit(b, &d);
        return {d, r};
    }

    // The damage factor of (type, size class) as a percentage.
    static void Set_Factor(i32 type, i32 sizeClass, i16 percent) {
        // Overwrites the table entry directly, so call it after SetUp has defined the rows. Both
        // indexes are used as given.
        ResourceStepTable[type][sizeClass] = percent;
    }

    // True for an exact match of one whole line. It says nothing about order or about how often
    // the line was recorded.
    static bool Called(const std::string& what) {
        return std::find(Calls.begin(), Calls.end(), what) != Calls.end();
    }

    // The recorders read this when they are called, not when they are installed, so a test can set
    // it to 0 after SetUp to make the effects refuse to start.
    static inline i32 Result = 1;  // what every effect start answers

  private:
    // The numbers passed to i32_at are positions in the row. A failed ASSERT leaves only this
    // helper; the test is marked as failed, but Define_Rows goes on to the next kind.
    static void Define_Unit(u16 kind, i32 sizeClass, i32 classes, i32 hp, i32 mp, i32 movement) {
        const DefRow row = Unit_Row(kind, "U")
                               .i32_at(9, sizeClass)
                               .i32_at(13, movement)
                               .i32_at(49, hp)
                               .i32_at(53, mp)
                               .i32_at(153, classes)
                               .i32_at(189, 2)
                               .i32_at(215, 1);
        ASSERT_EQ(Create_Definition(kind, row.str().data(), UNIT_ROW_SIZE), 1);
    }
    static void Define_Weapon(u16 kind, i32 spell, i32 extra = 0, i32 manaCost = 0) {
        const DefRow row = Weapon_Row(kind, "W")
                               .i32_at(57, spell)
                               .i32_at(61, manaCost)
                               .i32_at(65, 0)
                               .i32_at(73, 15)
                               .i32_at(77, 1)
                               .i32_at(97, 3)
                               .i32_at(105, 4)
                               .i32_at(117, extra);
        ASSERT_EQ(Create_Definition(kind, row.str().data(), WEAPON_ROW_SIZE), 1);
    }
    static void Define_Rows() {
        Define_Unit(FOOT, 0, 1, 100, 50, GROUND_MOVER);
        Define_Unit(HEAVY, 1, 1, 100, 50, GROUND_MOVER);
        Define_Unit(FLYER, 0, 6, 100, 50, 3);
        Define_Unit(HERO, 0, 1, 100, 50, GROUND_MOVER);
        Define_Unit(WORKER, 0, 1, 100, 0, GROUND_MOVER);
        // The kind a WORKER may change into needs a row of its own.
        Define_Unit(1024, 0, 1, 100, 0, GROUND_MOVER);
        Define_Unit(TOWER, 0, 1, 200, 0, 0);
        Define_Unit(TURRET, 0, 1, 200, 0, 0);
        Define_Weapon(WEAPON, 0);
        Define_Weapon(SPELL, 1);
        Define_Weapon(SHIELD, 1, 0, 0);
        // The middle value runs from 50 in the first row to 56 in the seventh, so a factor taken
        // from the wrong row shows up in the damage.
        for (i32 i = 0; i < 7; ++i) {
            const DefRow step =
                ResourceStep_Row(22000 + i).i32_at(4, 100).i32_at(8, 50 + i).i32_at(12, 25);
            ASSERT_EQ(Create_Definition(22000 + i, step.str().data(), RESOURCE_STEP_ROW_SIZE), 1);
        }
        const DefRow global = GlobalResource_Row(23000);
        ASSERT_EQ(Create_Definition(23000, global.str().data(), GLOBAL_RESOURCE_ROW_SIZE), 1);
        // Called last, once the rows above exist.
        SetGlobalResourceData();
    }
    // A value of -1 means there is none and is left out of the line, so a hook that really passes
    // -1 records only the name and the unit.
    static void Note(const char* what, K2Object* u, i32 value = -1) {
        Calls.push_back(std::string(what) + " " + std::to_string(u->ID()) +
                        (value == -1 ? "" : " " + std::to_string(value)));
    }
    // Lets a missing owner be recorded as 0 instead of being dereferenced.
    static i32 Id_Of(K2Object* o) { return o ? o->ID() : 0; }
    static void Install_Recorders() {
        // Code 5 sits at index 4 and points at CodeRows[5], so Effect_Name gives back "code 5".
        for (i32 code = 1; code < 80; ++code) CodeTable[code - 1] = {code, {Row_Of(code), nullptr}};
        CodeTable[79] = {0, {nullptr, nullptr}};
        SFX_Tables.keyed[10] = CodeTable;
        // Table 0 holds the hit visuals and table 1 the wound visuals; Effect_Name relies on the
        // same order.
        for (i32 t = 0; t < 2; ++t)
            for (i32 r = 0; r < SFX_SCENARIO_ROWS; ++r)
                for (i32 c = 0; c < SFX_SCENARIO_COLUMNS; ++c)
                    SFX_Tables.scenario[t][r][c] =
                        reinterpret_cast<const SFXDef*>(&ScenarioRows[t][r][c]);
        Unit_Place_Hooks.createSFX = [](const SFXDef* row, K2Object* on) {
            Calls.push_back("sfx " + std::to_string(on->ID()) + " " + Effect_Name(row));
        };
        Unit_Place_Hooks.playUnitSound = [](i32 sound, K2Object* at) {
            Calls.push_back("sound " + std::to_string(sound) + " at " + std::to_string(at->ID()));
        };
        Unit_Place_Hooks.fogMarkSight = [](u32 xy, i32 radius) {
            Calls.push_back("sight " + std::to_string(Packed_X(xy)) + "," +
                            std::to_string(Packed_Y(xy)) + " " + std::to_string(radius));
        };
        Unit_Place_Hooks.startCloak = [](Unit* u, i32 n, i32 self) {
            // Packs both arguments into one number: n 3 with self 1 is recorded as 31.
            Note("cloak", u, n * 10 + self);
            return Result;
        };
        World_Hooks.PostGmEvent = [](const GmEvent* e) {
            Calls.push_back("event " + std::to_string(e->kind) + " team " +
                            std::to_string(e->value) + " " + std::to_string(e->unit) + "<-" +
                            std::to_string(e->other));
        };
        Unit_Hooks.panelEvent = [](i32 e) { Calls.push_back("panel " + std::to_string(e)); };
        // Every unit counts as selected, so code that asks this before sending a panel event goes
        // ahead.
        Unit_Hooks.isLocallySelected = [](K2Object*) { return 1; };
        Unit_Hit_Hooks.getHitSound = [](i32 material, i32 kind) {
            // Gives each pair its own sound as long as material stays below 10: material 2 and
            // kind 1 give 701 + 2 + 10 = 713.
            return 701 + material + 10 * kind;
        };
        Unit_Hit_Hooks.placeWeaponAtTarget = [](K2Object* from, i32 b, i32 w, K2Object* to) {
            Calls.push_back("send back " + std::to_string(b) + " " + std::to_string(w) + " " +
                            std::to_string(from->ID()) + "->" + std::to_string(to->ID()));
            // Answers 1 whatever Result says.
            return 1;
        };
        Unit_Hit_Hooks.onHeroHit = [](K2Object* by, K2Object* u) {
            Note("duel hit", u, Id_Of(by));
        };
        UnitHitHooks& h = Unit_Hit_Hooks;
        // The comma operator records the call first and then yields Result, so a refused start
        // still leaves its line in Calls.
        h.startCharm = [](Unit* u, i32 t) { return Note("charm", u, t), Result; };
        h.startConfusion = [](Unit* u, i32 n) { return Note("confusion", u, n), Result; };
        h.startTransformation = [](Unit* u) { return Note("transformation", u), Result; };
        h.startDoom = [](Unit* u, K2Object* o) { return Note("doom", u, Id_Of(o)), Result; };
        h.startPossession = [](Unit* u, K2Object* o) {
            return Note("possession", u, Id_Of(o)), Result;
        };
        h.startMindLink = [](Unit* u, K2Object* o) {
            return Note("mind link", u, Id_Of(o)), Result;
        };
        h.endCenterEffect = [](K2Object* u) { return Note("end centre effect", u), Result; };
    }
    // Used as an address only; the char behind it is never read as an SFXDef.
    static const SFXDef* Row_Of(i32 code) {
        return reinterpret_cast<const SFXDef*>(&CodeRows[code]);
    }
};

}  // namespace hit_test
