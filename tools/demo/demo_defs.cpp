#include "tools/demo/demo_defs.h"

#include "tools/demo/demo_ai_kinds.h"
#include "tools/demo/demo_panel_art.h"
#include "tools/demo/demo_sounds.h"
#include "tools/demo/demo_target_marker.h"
#include "tools/demo/demo_texts.h"
#include "tools/demo/demo_textured.h"
#include "tools/demo/demo_unit_rows.h"
#include "tools/formats/dbx_writer.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/mot_writer.h"

namespace {

constexpr int DIRECTIONS = 8;
constexpr int GROUND_TARGETS = 0x3B;
// The kinds a computer player's units choose the weapon against on their
// own (fighters in waves and defences); without them they attack nothing.
constexpr int FIRE_FLAGS_OFFSET = 69;
constexpr int ENEMIES = 1;
constexpr int RAISED_TILE_KIND = 64;

// Each tribe's fighter weapon and its bullet: tribe 1 strikes at arm's
// length, tribe 2 shoots from afar and both hit at once; tribe 3's bolt
// flies and bursts over its target.
struct FighterWeapon {
    int range, reload, damage, radius;
};
constexpr FighterWeapon FIGHTER_WEAPONS[] = {{40, 20, 15, 0}, {160, 30, 10, 0}, {200, 40, 12, 40}};

// Every weapon turns its owner by a sixteenth of a turn an aiming step: a
// weapon that could not turn it would never face a target that stepped
// aside, and would aim at it for ever.
constexpr int DEMO_AIM_TURN = 16;

DefRow Demo_Weapon_Row(std::int32_t id, const std::string& name) {
    DefRow row = Weapon_Row(id, name);
    row.i32_at(37, DEMO_AIM_TURN);
    return row;
}

// The add-on of the east housing: the game measures the housing with the
// add-on's motion, so the add-on's definition names the housing's shapes.
constexpr std::int32_t EAST_HOUSING = 1524;
constexpr std::int32_t EAST_HOUSING_ADDON = 1530;

const std::vector<DemoTribe> TRIBES = {
    {1, 1080, 1001, 1515, 1507, 1516, 2001, 3001, 15001, 14001, "Gatherer", "Spearman"},
    {2, DEMO_MASON, 1025, 1550, 1524, 1518, 2002, 3002, 15002, 14002, "Mason", "Crossbowman"},
    {3, 1124, 1046, 1555, 1541, 1542, 2003, 3003, 15003, 14003, "Monk", "Blade dancer"},
};

// Each tribe's worker throws its ki with a weapon of its own, whose bullet
// flies to the drop-off and aims at nothing else.
struct KiThrow {
    std::int32_t weapon, bullet;
};
constexpr KiThrow KI_THROWS[] = {{2011, 3026}, {2012, 3124}, {2013, 3280}};
constexpr int KI_BULLET_SPEED = 16;

const std::vector<DemoExtraKind> EXTRA_KINDS = {
    {1127, "MC3", 2},
    {1051, "MG2", 2},
    {1137, "HR0", 2},
    {1131, "FL0", 3},
    {DEMO_KI_SITE, "KI0", 0},
    {DEMO_ORE_SITE, "OR0", 0},
    {DEMO_VILLAGE, "VL0", 0},
    {1110, "TP1", 2},
    {1101, "TP2", 2},
    {1102, "TP3", 2},
    {DEMO_DIG_SITE, "DG0", 0},
    {DEMO_ORE_STORE, "OS0", 0},
    // The tribute van, the mothership and its two escort kinds.
    {DEMO_VAN, "TV0", 2},
    {1104, "MS0", 3},
    {1140, "ES0", 3},
    {1141, "ES1", 3}};

const std::vector<DemoExtraKind> EFFECT_KINDS = {
    {DEMO_CIRCLER, "CF0", 3}, {DEMO_HERO, "HE1", 2}, {DEMO_MAGIC_HERO, "HM1", 2}};
// FireBreath, Lightning, ZigZag and MultiLightning.
const std::vector<DemoCaster> CASTERS = {{1090, 2021, 3515, "CS0"},
                                         {1091, 2022, 3051, "CS1"},
                                         {1092, 2023, 3210, "CS2"},
                                         {1093, 2024, 3209, "CS3"}};
// The blade hero's weapon is a map weapon, drawn while it lies on the
// ground; its skeleton is the hero's kind, so the blade always falls with
// its hero.
constexpr int MAP_WEAPON_KIND = 2;
constexpr int BLADE_RANGE = 40;
constexpr int BLADE_RELOAD = 20;
constexpr int CASTER_RANGE = 240;
constexpr int CASTER_RELOAD = 90;
constexpr int CASTER_DAMAGE = 8;
constexpr int CASTER_RADIUS = 40;
// Trained quickly, so that the battle has them soon after the order.
constexpr int CASTER_BUILD_SECONDS = 2;
// Quick on their feet, to reach the groups from the west camp.
constexpr int CASTER_SPEED = 160;
// The transports too are trained quickly, late in the battle, and drive
// their passengers across the valley before the script ends.
constexpr int TRANSPORT_BUILD_SECONDS = 2;
// The blade hero too, trained last in the battle and fallen before its end;
// it costs nothing, as the west camp has spent its stores by then, and is
// frail enough for the east group to fell in the ticks left.
constexpr int BLADE_HERO_BUILD_SECONDS = 2;
constexpr int BLADE_HERO_HP = 30;
constexpr int BLADE_HERO_SPEED = 160;
constexpr int TRANSPORT_SPEED = 160;
// The late kinds are trained as quickly, cost nothing and take no room, as
// the west camp has spent its stores and filled its housing by then.
constexpr int LATE_BUILD_SECONDS = 2;
constexpr int LATE_SPEED = 160;
// The patrolling flyer's handling: acceleration in tenths of a throttle
// step, turn radius in pixels and the bank it leans into turns, in degrees.
constexpr int PATROL_ACCELERATION = 2;
constexpr int PATROL_TURN_RADIUS = 120;
constexpr int PATROL_BANK = 30;
// The two shooters outrange the east fighters' spears and arrows a little.
constexpr int SHOOTER_RANGE = 200;
constexpr int SHOOTER_RELOAD = 40;
constexpr int SHOOTER_DAMAGE = 10;
constexpr int SHOOTER_BOLT_SPEED = 12;
// The circler's class is a flyer's, one that heals by itself.
constexpr int FLYER_CLASS = 0x20;
constexpr int AIR_CLASS = 0x8;
// The attribute of a village that hires heroes out.
constexpr int HIRES_HEROES = 0x20;

// The towers' own guns, which choose their targets, fire bullets that hit
// at once.
const std::vector<DemoTower> TOWERS = {{DEMO_WATCHTOWER, 2917, 3001, 1, "Watchtower"},
                                       {DEMO_PULSE_PHASER, 2946, 3002, 3, "Pulse phaser"}};
constexpr int TOWER_RANGE = 180;
constexpr int TOWER_RELOAD = 35;
// Cheap and quick to build, so that a camp's worker raises one late in the
// battle from what the camp has gathered.
constexpr int TOWER_COST = 80;
constexpr int TOWER_BUILD_SECONDS = 5;

// The neutral sites and villages take no room in any limit.
bool Is_Neutral_Site(std::int32_t id) {
    return id == DEMO_KI_SITE || id == DEMO_ORE_SITE || id == DEMO_VILLAGE || id == DEMO_DIG_SITE ||
           id == DEMO_ORE_STORE;
}

bool Is_Transport(std::int32_t id) {
    return id == 1110 || id == 1101 || id == 1102;
}

// A transport takes the room of three in another's hold.
int Extra_Population(std::int32_t id) {
    if (Is_Neutral_Site(id)) return 0;
    return Is_Transport(id) ? 3 : 1;
}

std::string Icon_Name(int i) {
    return DEMO_TEAM_ICON_LETTERS + std::to_string(i + 1);
}

// Motion base names: kind letters and the tribe group.
std::string Name(const char* kind, int group) {
    return kind + std::to_string(group);
}

CodePageTexts Texts(const std::string& english, const std::string& korean) {
    return {english, korean, english, english, english, english};
}

// Stand, move, attack with one shape per direction, and a fall.
DemoMotion Unit_Motion(const std::string& name) {
    DemoMotion motion{name + ".MOT", {}};
    for (const char* action : {"s", "m", "a"}) {
        std::vector<std::string> shapes;
        for (int d = 0; d < DIRECTIONS; ++d) shapes.push_back(name + action + std::to_string(d));
        motion.actions.push_back(shapes);
    }
    motion.actions.push_back({name + "d0"});
    return motion;
}

}  // namespace

const std::vector<DemoExtraKind>& Demo_Extra_Kinds() {
    return EXTRA_KINDS;
}

std::string Demo_Tile_Name(int id) {
    return "TL" + std::string(id < 10 ? "0" : "") + std::to_string(id);
}

const std::vector<DemoExtraKind>& Demo_Effect_Kinds() {
    return EFFECT_KINDS;
}

const std::vector<DemoCaster>& Demo_Casters() {
    return CASTERS;
}

const std::vector<DemoTower>& Demo_Towers() {
    return TOWERS;
}

const std::vector<DemoShopItem> SHOP_ITEMS = {
    {DEMO_TELEPORT, 1, 10, 0, "Teleport scroll"},
    {DEMO_HERO_BLADE, 1, 40, 20, "Hero blade"},
    {DEMO_HERO_CHARM, 2, 15, 5, "Charm"},
    {1001, 3, 30, 10, "Spearman"},
};

const std::vector<DemoShopItem>& Demo_Shop_Items() {
    return SHOP_ITEMS;
}

const std::vector<DemoTribe>& Demo_Tribes() {
    return TRIBES;
}

std::string Demo_Database() {
    DbxWriter db;
    std::vector<std::string> tiles;
    for (int id = 0; id < DEMO_TILE_KINDS; ++id) {
        DefRow tile = Tile_Row(id, Demo_Tile_Name(id));
        const int kind = id == DEMO_RAISED_TILE ? RAISED_TILE_KIND : id == 10 ? 1 : 0;
        tiles.push_back(tile.i32_at(13, id % 4).i32_at(33, kind).str());
    }
    db.rows_table("TileList", tiles);

    // Names only for kinds of the game's built-in name table, which refuses
    // a name for any other id.
    std::vector<std::string> units, weapons, bullets, effects, names;
    for (const DemoTribe& t : TRIBES) {
        const int g = t.group;
        const KiThrow& ki = KI_THROWS[g - 1];
        units.push_back(Demo_Unit(t.worker, Name("WK", g), t, 60, 50)
                            .i32_at(UNIT_WEAPON_IDS_OFFSET, ki.weapon)
                            .i32_at(153, DEMO_FOOT_CLASS)
                            .str());
        // A struck worker of a computer team may change into the tribe's
        // fighting worker, which looks like it.
        if (t.worker == DEMO_MASON)
            units.push_back(Demo_Unit(DEMO_SHAOLIN, Name("WK", g), t, 90, 80)
                                .i32_at(UNIT_WEAPON_IDS_OFFSET, ki.weapon)
                                .i32_at(153, DEMO_FOOT_CLASS)
                                .str());
        weapons.push_back(Demo_Weapon_Row(ki.weapon, "NULL")
                              .i32_at(WEAPON_BULLET_OFFSET, ki.bullet)
                              .u8_at(WEAPON_LEVELS_OFFSET, 1)
                              .str());
        bullets.push_back(
            Bullet_Row(ki.bullet, Name("KB", g)).i32_at(29, KI_BULLET_SPEED).i32_at(65, 100).str());
        // Fighters have MP to hide with and turn pi / 16 a step to mount.
        units.push_back(Demo_Unit(t.fighter, Name("FT", g), t, 120, 100)
                            .i32_at(UNIT_WEAPON_IDS_OFFSET, t.weapon)
                            .i32_at(29, 8)
                            .i32_at(53, 100));
        const FighterWeapon& w = FIGHTER_WEAPONS[g - 1];
        units.push_back(
            Demo_Structure(t.commandCentre, Name("CC", g), t, 1500, 400, DEMO_CENTRE_POPULATION)
                .str());
        if (t.commandCentre == 1555)
            units.push_back(
                Demo_Structure(DEMO_EXTRACTOR, Name("CC", g), t, 1500, 400, DEMO_CENTRE_POPULATION)
                    .str());
        units.push_back(
            Demo_Structure(t.housing, Name("HS", g), t, 500, 100, DEMO_HOUSING_POPULATION).str());
        if (t.housing == EAST_HOUSING)
            units.push_back(Demo_Structure(EAST_HOUSING_ADDON, Name("HS", g), t, 500, 100,
                                           DEMO_HOUSING_POPULATION)
                                .str());
        units.push_back(Demo_Structure(t.producer, Name("PR", g), t, 800, 150, 0).str());
        weapons.push_back(Demo_Weapon_Row(t.weapon, "NULL")
                              .i32_at(WEAPON_BULLET_OFFSET, t.bullet)
                              .i32_at(33, w.range)
                              .i32_at(41, w.reload)
                              .i32_at(FIRE_FLAGS_OFFSET, GROUND_TARGETS)
                              .i32_at(73, ENEMIES)  // whom its hits count on
                              .i32_at(77, GROUND_TARGETS)
                              .i32_at(85, Demo_Fire_Sound(t.weapon))
                              .i32_at(89, Demo_Impact_Sound(t.weapon))
                              .u8_at(WEAPON_LEVELS_OFFSET, 1)
                              .str());
        bullets.push_back(Bullet_Row(t.bullet, Name("BL", g))
                              .i32_at(13, w.damage)
                              .i32_at(17, w.damage / 2)
                              .i32_at(29, 16)  // speed
                              .i32_at(53, w.radius)
                              .i32_at(65, 100)  // shape scale, percent
                              .str());
        effects.push_back(Effect_Row(t.shadow, Name("SH", g)).i32_at(13, 100).str());
        effects.push_back(Effect_Row(t.selector, Name("SL", g)).i32_at(13, 100).str());
        names.push_back(Text_Row(t.worker, Texts(t.workerName, t.workerName)));
        if (t.worker == DEMO_MASON)
            names.push_back(Text_Row(DEMO_SHAOLIN, Texts("Shaolin", "Shaolin")));
        names.push_back(Text_Row(t.fighter, Texts(t.fighterName, t.fighterName)));
        names.push_back(Text_Row(t.commandCentre, Texts("Command centre", "Command centre")));
        names.push_back(Text_Row(t.housing, Texts("Housing", "Housing")));
        if (t.housing == EAST_HOUSING)
            names.push_back(
                Text_Row(EAST_HOUSING_ADDON, Texts("Phoenix support", "Phoenix support")));
        names.push_back(Text_Row(t.producer, Texts("Barracks", "Barracks")));
    }
    effects.push_back(Effect_Row(DEMO_GLOW, DEMO_GLOW_NAME).str());
    effects.push_back(Effect_Row(DEMO_SALE_IMAGE, DEMO_GLOW_NAME).str());
    effects.push_back(Effect_Row(DEMO_BLUR_IMAGE, DEMO_GLOW_NAME).str());
    effects.push_back(Effect_Row(DEMO_MARKER, DEMO_GLOW_NAME).str());
    effects.push_back(Demo_Target_Marker_Row());
    const DemoTribe& first = TRIBES.front();
    units.push_back(Demo_Unit(DEMO_GOLEM, Name(DEMO_GOLEM_LETTERS, first.group), first, 200, 150)
                        .i32_at(UNIT_WEAPON_IDS_OFFSET, first.weapon)
                        .str());
    units.push_back(Demo_Unit(DEMO_ENGINE, Name(DEMO_ENGINE_LETTERS, first.group), first, 250, 200)
                        .i32_at(UNIT_WEAPON_IDS_OFFSET, first.weapon)
                        .str());
    // Nobody trains it: the computer players measure their waves' way with
    // its footprint.
    units.push_back(Demo_Unit(DEMO_TANK, Name("FT", first.group), first, 300, 200)
                        .i32_at(UNIT_WEAPON_IDS_OFFSET, first.weapon)
                        .str());
    for (const DemoExtraKind& k : EXTRA_KINDS) {
        const bool late = k.id == DEMO_MOTHERSHIP || k.id == DEMO_VAN;
        // The flyer has MP to pay for staying airborne.
        units.push_back(Demo_Unit(k.id, k.name, first, 80, late ? 0 : 60)
                            .i32_at(13, k.movement)
                            .i32_at(53, k.movement == 3 ? 100 : 0)
                            .i32_at(137, late ? 0 : Extra_Population(k.id))
                            .i32_at(141, Is_Transport(k.id) ? TRANSPORT_BUILD_SECONDS
                                         : late             ? LATE_BUILD_SECONDS
                                                            : 20)
                            .i32_at(21, Is_Transport(k.id) ? TRANSPORT_SPEED
                                        : k.id == DEMO_VAN ? LATE_SPEED
                                                           : 60)
                            .str());
    }
    const DemoTribe& east = TRIBES[1];
    units.push_back(Demo_Unit(DEMO_GUNSHIP, "FL0", east, DEMO_GUNSHIP_HP, 0)
                        .i32_at(13, 3)
                        .i32_at(53, 100)
                        .i32_at(UNIT_WEAPON_IDS_OFFSET, east.weapon)
                        .i32_at(153, AIR_CLASS)
                        .str());
    for (const DemoExtraKind& k : EFFECT_KINDS) {
        const bool late = k.id == DEMO_MAGIC_HERO;
        units.push_back(Demo_Unit(k.id, k.name, first, 80, late ? 0 : 60)
                            .i32_at(13, k.movement)
                            .i32_at(53, DEMO_EFFECT_KIND_MP)
                            .i32_at(137, late ? 0 : 1)
                            .i32_at(141, late ? LATE_BUILD_SECONDS : 20)
                            .i32_at(153, k.id == DEMO_CIRCLER ? FLYER_CLASS : DEMO_GROUND_CLASS)
                            .str());
    }
    units.push_back(Demo_Unit(DEMO_HIRED_HERO, "HE1", first, 80, 60).i32_at(53, 40).str());
    units.push_back(Demo_Unit(DEMO_HERO_VILLAGE, "VL0", first, 80, 60)
                        .i32_at(13, 0)
                        .i32_at(137, 0)
                        .i32_at(153, HIRES_HEROES)
                        .str());
    units.push_back(Demo_Unit(DEMO_BLADE_HERO, DEMO_BLADE_HERO_NAME, first, BLADE_HERO_HP, 0)
                        .i32_at(UNIT_WEAPON_IDS_OFFSET, DEMO_HERO_BLADE)
                        .i32_at(53, DEMO_EFFECT_KIND_MP)
                        .i32_at(141, BLADE_HERO_BUILD_SECONDS)
                        .i32_at(21, BLADE_HERO_SPEED)
                        .str());
    weapons.push_back(Demo_Weapon_Row(DEMO_HERO_BLADE, DEMO_HERO_BLADE_NAME)
                          .i32_at(13, MAP_WEAPON_KIND)
                          .i32_at(WEAPON_BULLET_OFFSET, first.bullet)
                          .i32_at(33, BLADE_RANGE)
                          .i32_at(41, BLADE_RELOAD)
                          .i32_at(73, ENEMIES)
                          .i32_at(77, GROUND_TARGETS)
                          .u8_at(WEAPON_LEVELS_OFFSET, 1)
                          .i32_at(WEAPON_SKELETON_OFFSET, DEMO_BLADE_HERO)
                          .str());
    units.push_back(Demo_Unit(DEMO_PATROL_FLYER, Name("PF", 0), first, 80, 0)
                        .i32_at(13, 3)
                        .i32_at(21, LATE_SPEED)
                        .i32_at(25, PATROL_ACCELERATION)
                        .i32_at(33, PATROL_TURN_RADIUS)
                        .i32_at(37, PATROL_BANK)
                        .i32_at(41, DEMO_PATROL_FLIGHT)
                        .i32_at(53, 100)
                        .i32_at(137, 0)
                        .i32_at(141, LATE_BUILD_SECONDS)
                        .i32_at(153, FLYER_CLASS)
                        .str());
    const struct {
        std::int32_t unit, weapon, bullet;
        int mover;
        const char* letters;
    } shooters[] = {
        {DEMO_ARC_SHOOTER, DEMO_ARC_WEAPON, DEMO_ARC_BULLET, DEMO_ARC_MOVER, "AC"},
        {DEMO_HOMING_SHOOTER, DEMO_HOMING_WEAPON, DEMO_HOMING_BULLET, DEMO_HOMING_MOVER, "HG"}};
    for (const auto& k : shooters) {
        units.push_back(Demo_Unit(k.unit, Name(k.letters, first.group), first, 120, 0)
                            .i32_at(UNIT_WEAPON_IDS_OFFSET, k.weapon)
                            .i32_at(21, LATE_SPEED)
                            .i32_at(137, 0)
                            .i32_at(141, LATE_BUILD_SECONDS)
                            .str());
        weapons.push_back(Demo_Weapon_Row(k.weapon, "NULL")
                              .i32_at(WEAPON_BULLET_OFFSET, k.bullet)
                              .i32_at(33, SHOOTER_RANGE)
                              .i32_at(41, SHOOTER_RELOAD)
                              .i32_at(73, ENEMIES)
                              .i32_at(77, GROUND_TARGETS)
                              .u8_at(WEAPON_LEVELS_OFFSET, 1)
                              .str());
        bullets.push_back(Bullet_Row(k.bullet, Name("BL", TRIBES.back().group))
                              .i32_at(13, SHOOTER_DAMAGE)
                              .i32_at(21, k.mover)
                              .i32_at(29, SHOOTER_BOLT_SPEED)
                              .i32_at(65, 100)
                              .str());
    }
    // The charger and the summoned kind look like the first tribe's fighter.
    units.push_back(Demo_Unit(DEMO_CHARGER, Name("FT", first.group), first, 80, 60)
                        .i32_at(UNIT_WEAPON_IDS_OFFSET, DEMO_CHARGER_WEAPON)
                        .str());
    // Trained at the end of the battle like the late kinds.
    units.push_back(Demo_Unit(DEMO_SUMMONED, Name("FT", first.group), first, 80, 0)
                        .i32_at(21, LATE_SPEED)
                        .i32_at(137, 0)
                        .i32_at(141, LATE_BUILD_SECONDS)
                        .str());
    weapons.push_back(Demo_Weapon_Row(DEMO_CHARGER_WEAPON, "NULL")
                          .i32_at(WEAPON_BULLET_OFFSET, DEMO_CHARGE_BULLET)
                          .i32_at(33, FIGHTER_WEAPONS[0].range)
                          .i32_at(41, FIGHTER_WEAPONS[0].reload)
                          .i32_at(73, ENEMIES)
                          .i32_at(77, GROUND_TARGETS)
                          .u8_at(WEAPON_LEVELS_OFFSET, 1)
                          .str());
    bullets.push_back(Bullet_Row(DEMO_CHARGE_BULLET, Name("BL", first.group))
                          .i32_at(13, FIGHTER_WEAPONS[0].damage)
                          .i32_at(29, 16)
                          .i32_at(65, 100)
                          .str());
    // The summoned kind's blast, where it stands or at its target.
    weapons.push_back(Demo_Weapon_Row(DEMO_SUMMONED_BLAST_WEAPON, "NULL")
                          .i32_at(WEAPON_BULLET_OFFSET, DEMO_SUMMONED_BLAST)
                          .i32_at(73, ENEMIES)
                          .i32_at(77, GROUND_TARGETS)
                          .u8_at(WEAPON_LEVELS_OFFSET, 1)
                          .str());
    bullets.push_back(Bullet_Row(DEMO_SUMMONED_BLAST, Name("BL", first.group))
                          .i32_at(13, 30)
                          .i32_at(29, 16)
                          .i32_at(65, 100)
                          .str());
    weapons.push_back(Demo_Weapon_Row(DEMO_BOOST_SPELL, "NULL").i32_at(61, DEMO_BOOST_MP).str());
    weapons.push_back(Demo_Weapon_Row(DEMO_TELEPORT, "NULL").i32_at(61, DEMO_TELEPORT_MP).str());
    const DemoTribe& third = TRIBES.back();
    for (const DemoCaster& c : CASTERS) {
        units.push_back(Demo_Unit(c.id, c.name, first, 150, 0)
                            .i32_at(UNIT_WEAPON_IDS_OFFSET, c.weapon)
                            .i32_at(53, DEMO_EFFECT_KIND_MP)
                            .i32_at(141, CASTER_BUILD_SECONDS)
                            .i32_at(21, CASTER_SPEED)
                            .str());
        weapons.push_back(Demo_Weapon_Row(c.weapon, "NULL")
                              .i32_at(WEAPON_BULLET_OFFSET, c.bullet)
                              .i32_at(33, CASTER_RANGE)
                              .i32_at(41, CASTER_RELOAD)
                              .i32_at(73, ENEMIES)
                              .i32_at(77, GROUND_TARGETS)
                              .u8_at(WEAPON_LEVELS_OFFSET, 1)
                              .str());
        bullets.push_back(Bullet_Row(c.bullet, Name("BL", third.group))
                              .i32_at(13, CASTER_DAMAGE)
                              .i32_at(17, CASTER_DAMAGE / 2)
                              .i32_at(29, 16)
                              .i32_at(53, CASTER_RADIUS)
                              .i32_at(65, 100)
                              .str());
    }
    // The mist breath: a lingering spell no demo kind fires, for the tests
    // of the no-attack regions it lays on the battle.
    bullets.push_back(Bullet_Row(DEMO_MIST_BREATH, Name("BL", third.group))
                          .i32_at(29, DEMO_MIST_SPEED)
                          .i32_at(53, CASTER_RADIUS)
                          .i32_at(65, 100)
                          .str());
    units.push_back(Demo_Unit(DEMO_SDI, Name(DEMO_SDI_LETTERS, third.group), third, 800, 300)
                        .i32_at(13, 0)
                        .i32_at(21, 0)
                        .i32_at(9, 2)
                        .str());
    for (const DemoTower& w : TOWERS) {
        const DemoTribe& t = TRIBES[static_cast<std::size_t>(w.group - 1)];
        units.push_back(
            Demo_Structure(w.id, Name(DEMO_TOWER_LETTERS, w.group), t, 600, TOWER_COST, 0)
                .i32_at(UNIT_WEAPON_IDS_OFFSET, w.weapon)
                .i32_at(141, TOWER_BUILD_SECONDS)
                .str());
        weapons.push_back(Demo_Weapon_Row(w.weapon, "NULL")
                              .i32_at(WEAPON_BULLET_OFFSET, w.bullet)
                              .i32_at(33, TOWER_RANGE)
                              .i32_at(41, TOWER_RELOAD)
                              .i32_at(73, ENEMIES)
                              .i32_at(77, GROUND_TARGETS)
                              .u8_at(WEAPON_LEVELS_OFFSET, 1)
                              .str());
        names.push_back(Text_Row(w.id, Texts(w.name, w.name)));
    }
    names.push_back(Text_Row(DEMO_GOLEM, Texts("Stone golem", "Stone golem")));
    names.push_back(Text_Row(DEMO_SDI, Texts("SDI tower", "SDI tower")));
    names.push_back(Text_Row(DEMO_ENGINE, Texts("Siege engine", "Siege engine")));
    for (const std::string& row : Demo_Ai_Unit_Rows()) units.push_back(row);
    db.rows_table("Units", units)
        .rows_table("Weapons", weapons)
        .rows_table("Bullets", bullets)
        .rows_table("Effects", effects)
        .rows_table("UnitName", names);
    Demo_Add_Texts(db);

    // The steps are also the damage types' percentages against the three
    // size classes: the fighters' type 0 deals full damage to every class.
    std::vector<std::string> steps;
    for (int i = 0; i < 7; ++i)
        steps.push_back(ResourceStep_Row(22000 + i)
                            .i32_at(4, i == 0 ? 100 : 10 * (i + 1))
                            .i32_at(8, i == 0 ? 100 : 5 * (i + 1))
                            .i32_at(12, i == 0 ? 100 : i)
                            .str());
    db.rows_table("ResourceSteps", steps)
        .rows_table("GlobalResource", {GlobalResource_Row(23000)
                                           .i32_at(4, 8)   // Ki load
                                           .i32_at(8, 8)   // ore load
                                           .i32_at(12, 5)  // village Ki payment
                                           .i32_at(16, 5)  // village ore payment
                                           .str()});
    // The trade of ki into ore, which a base may research.
    std::vector<std::string> researches = {
        Research_Row(DEMO_KI_TRADE).i32_at(16, DEMO_KI_TRADE_SECONDS).str()};
    for (const std::string& row : Demo_Ai_Research_Rows()) researches.push_back(row);
    db.rows_table("Researches", researches);
    std::vector<std::string> items;
    for (const DemoShopItem& it : SHOP_ITEMS)
        items.push_back(Item_Row(it.id, it.kind, it.ki, it.ore, Texts(it.name, it.name), {}));
    db.rows_table("Item", items);
    std::vector<std::string> tags;
    for (int i = 0; i < DEMO_TEAM_ICONS; ++i)
        tags.push_back(Tag_Row(DEMO_TEAM_ICON_FIRST + i, Icon_Name(i)).str());
    db.rows_table("Tags", tags);
    db.rows_table("ButList", Demo_Button_Rows());
    return db.build().str();
}

std::vector<DemoMotion> Demo_Unit_Motions() {
    std::vector<DemoMotion> motions;
    for (const DemoTribe& t : TRIBES) {
        const int g = t.group;
        // Workers also stand (action 5) and work (action 6): the work shape
        // has a fire point on one frame, where a strike lands or ki leaves.
        DemoMotion worker = Unit_Motion(Name("WK", g));
        worker.actions.push_back(worker.actions[0]);
        worker.actions.push_back({Name(DEMO_WORKER_WORK_LETTERS, g)});
        motions.push_back(worker);
        DemoMotion fighter = Unit_Motion(Name("FT", g));
        fighter.actions[2] = {Name(DEMO_FIGHTER_ATTACK_LETTERS, g)};
        motions.push_back(fighter);
        for (const char* letters : {"CC", "HS", "PR"})
            motions.push_back({Name(letters, g) + ".MOT", {{Name(letters, g)}}});
        std::vector<std::string> flight;
        for (int d = 0; d < DIRECTIONS; ++d) flight.push_back(Name("BL", g) + std::to_string(d));
        // A flying bullet plays action 2.
        motions.push_back({Name("BL", g) + ".MOT", {flight, flight}});
        motions.push_back({Name("KB", g) + ".MOT", {flight, flight}});
        motions.push_back({Name("SH", g) + ".MOT", {{Name("SH", g)}}});
        // The marker, the hit-point bar and the magic-point bar.
        const std::string sl = Name("SL", g);
        motions.push_back({sl + ".MOT", {{sl + "m"}, {sl + "h"}, {sl + "p"}}});
    }
    const int first = TRIBES.front().group;
    motions.push_back(Unit_Motion(Name(DEMO_GOLEM_LETTERS, first)));
    motions.push_back(Unit_Motion(Name(DEMO_ENGINE_LETTERS, first)));
    const int third = TRIBES.back().group;
    motions.push_back({Name(DEMO_SDI_LETTERS, third) + ".MOT", {{Name(DEMO_SDI_LETTERS, third)}}});
    for (const DemoTower& w : TOWERS) {
        const std::string letters = Name(DEMO_TOWER_LETTERS, w.group);
        motions.push_back({letters + ".MOT", {{letters}}});
    }
    for (const DemoExtraKind& k : EXTRA_KINDS) motions.push_back(Unit_Motion(k.name));
    for (const DemoExtraKind& k : EFFECT_KINDS) motions.push_back(Unit_Motion(k.name));
    motions.push_back(Unit_Motion(DEMO_BLADE_HERO_NAME));
    motions.push_back({std::string(DEMO_HERO_BLADE_NAME) + ".MOT", {{Name("BL", first) + "0"}}});
    // The casters fire from the first tribe's fighter's attack shape, which
    // has the fire point.
    motions.push_back(Unit_Motion(Name("PF", 0)));
    // The shooters fire from the fighter's attack shape too.
    for (const char* letters : {"AC", "HG"}) {
        DemoMotion shooter = Unit_Motion(Name(letters, first));
        shooter.actions[2] = {Name(DEMO_FIGHTER_ATTACK_LETTERS, first)};
        motions.push_back(shooter);
    }
    for (const DemoCaster& c : CASTERS) {
        DemoMotion caster = Unit_Motion(c.name);
        caster.actions[2] = {Name(DEMO_FIGHTER_ATTACK_LETTERS, first)};
        motions.push_back(caster);
    }
    for (int i = 0; i < DEMO_TEAM_ICONS; ++i)
        motions.push_back({Icon_Name(i) + ".MOT", {{Icon_Name(i)}}});
    motions.push_back({std::string(DEMO_GLOW_NAME) + ".MOT", {{DEMO_GLOW_NAME}}});
    return motions;
}

std::string Demo_Motion_Bytes(const DemoMotion& motion) {
    MotWriter mot;
    for (const auto& names : motion.actions) mot.action(names);
    return mot.str();
}

std::vector<std::pair<std::string, std::string>> Demo_Motion_Files() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const DemoMotion& m : Demo_Unit_Motions()) files.push_back({m.file, Demo_Motion_Bytes(m)});
    return files;
}
