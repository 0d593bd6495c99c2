// The demo's definitions database and motion files: what the game reads by
// id at start-up, and per tribe group a worker and a fighter with their
// weapon, bullet, shadow and selector kinds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char DEMO_DATABASE[] = "torvdata.dbx";
inline constexpr const char DEMO_RES_PACK[] = "res.pak";

// One tribe's kinds, in the order of the tribes 2, 1 and 0: its worker, an
// ordinary fighter, its base, its housing and its first producer.
struct DemoTribe {
    int group;  // the tribe group of its unit ids
    std::int32_t worker, fighter, commandCentre, housing, producer;
    std::int32_t weapon, bullet, shadow, selector;
    const char* workerName;
    const char* fighterName;
};
const std::vector<DemoTribe>& Demo_Tribes();

// Two more kinds of the first tribe group, drawn by textured shapes: the
// golem by paletted sprite shapes drawn in quads, the siege engine by model
// shapes. Their motions and shapes are named by their letters and group.
constexpr std::int32_t DEMO_GOLEM = 1028;
constexpr std::int32_t DEMO_ENGINE = 1029;
// A heavy ground unit of the first tribe group, wearing its fighter's looks.
constexpr std::int32_t DEMO_TANK = 1139;
inline constexpr const char DEMO_GOLEM_LETTERS[] = "GL";
inline constexpr const char DEMO_ENGINE_LETTERS[] = "SG";

// The first units of the random starts that the tribes' kinds do not give,
// the neutral horse and the neutral flyer placed above the ground, and the
// three tribes' transports, which no start places. Their motions are named
// by their letters and a digit.
struct DemoExtraKind {
    std::int32_t id;
    const char* name;
    int movement;  // 2 walks, 3 flies
};
const std::vector<DemoExtraKind>& Demo_Extra_Kinds();
// Kinds no start places, for the battle's effects on real units: a flyer
// that circles when it rests, and a hero and a magic hero. They have MP.
// The magic hero is trained at the end of the battle, so it is as free,
// quick and roomless as the late kinds.
const std::vector<DemoExtraKind>& Demo_Effect_Kinds();
constexpr std::int32_t DEMO_CIRCLER = 1108;
constexpr std::int32_t DEMO_HERO = 1003;
constexpr std::int32_t DEMO_MAGIC_HERO = 1027;
constexpr int DEMO_EFFECT_KIND_MP = 50;
// A hero no start places, fighting with a blade that lies on the map where
// the hero falls. The blade's motion is named HB1 and shows the first
// tribe's bolt.
constexpr std::int32_t DEMO_BLADE_HERO = 1006;
constexpr std::int32_t DEMO_HERO_BLADE = 2030;
inline constexpr const char DEMO_BLADE_HERO_NAME[] = "HW1";
inline constexpr const char DEMO_HERO_BLADE_NAME[] = "HB1";
// The mission's gunship: a flyer of the east camp's tribe carrying its gun,
// in the class of the air (whose flag a landing's pick asks for and the
// fighters' weapons still aim at), wearing the wild flyer's looks.
constexpr std::int32_t DEMO_GUNSHIP = 1148;
constexpr int DEMO_GUNSHIP_HP = 160;
// Kinds trained late in the demo battle, after the blade hero: a flyer
// that bobs along its patrol and lands at each end of it (its flight digits
// 111), a shooter of arcing bolts and one of homing bolts, each bolt with
// its own mover kind. The mothership and its two escort kinds are among
// the extra kinds.
constexpr std::int32_t DEMO_PATROL_FLYER = 1143;
constexpr std::int32_t DEMO_ARC_SHOOTER = 1144;
constexpr std::int32_t DEMO_HOMING_SHOOTER = 1146;
constexpr std::int32_t DEMO_ARC_WEAPON = 2046;
constexpr std::int32_t DEMO_HOMING_WEAPON = 2047;
constexpr std::int32_t DEMO_ARC_BULLET = 3046;
constexpr std::int32_t DEMO_HOMING_BULLET = 3047;
constexpr int DEMO_PATROL_FLIGHT = 111;
constexpr int DEMO_ARC_MOVER = 5;
constexpr int DEMO_HOMING_MOVER = 7;
constexpr std::int32_t DEMO_MOTHERSHIP = 1104;
// The tribute van, trained late like them.
constexpr std::int32_t DEMO_VAN = 1136;
constexpr std::int32_t DEMO_ESCORTS[2] = {1140, 1141};
// Two more kinds no start places: the charger, whose kills fill a charge
// that turns into ki and, when large, arms its weapon, and the kind a
// summoning item calls. Also the boost spell and its MP cost.
constexpr std::int32_t DEMO_CHARGER = 1106;
constexpr std::int32_t DEMO_CHARGER_WEAPON = 2306;
constexpr std::int32_t DEMO_CHARGE_BULLET = 3106;  // its kills fill the charge
constexpr std::int32_t DEMO_SUMMONED = 1128;
constexpr std::int32_t DEMO_SUMMONED_BLAST_WEAPON = 2128;
constexpr std::int32_t DEMO_SUMMONED_BLAST = 3128;
constexpr std::int32_t DEMO_BOOST_SPELL = 2202;
constexpr std::int32_t DEMO_MIST_BREATH = 3315;  // a lingering spell's bullet
constexpr std::int32_t DEMO_FIRE_BREATH = 3515;  // lingers, burning, where it lands
constexpr int DEMO_MIST_SPEED = 240;             // pixels in 30 ticks
constexpr int DEMO_BOOST_MP = 30;

// The spell casters the demo battle sets on its fighters: each kind's
// weapon fires one spell's bullet, flying with the third tribe's bolt.
struct DemoCaster {
    std::int32_t id, weapon, bullet;
    const char* name;
};
const std::vector<DemoCaster>& Demo_Casters();

// Among them the neutral KI site, ORE site and village placed by each start.
constexpr std::int32_t DEMO_KI_SITE = 1556;
constexpr std::int32_t DEMO_ORE_SITE = 1559;
// A DIG SITE, the building that stands over an ORE deposit and passes its
// ore on, and a plain ore store; no map places either.
constexpr std::int32_t DEMO_DIG_SITE = 1551;
constexpr std::int32_t DEMO_ORE_STORE = 1560;
constexpr std::int32_t DEMO_VILLAGE = 1567;
// The third tribe's SDI structure, which the map does not place: a built one
// fires where its team's spotters lock on. Its motion is named SD and the
// tribe group.
constexpr std::int32_t DEMO_SDI = 1536;
// Tribe 1's worker and the kind a struck one may change into.
constexpr std::int32_t DEMO_MASON = 1026;
constexpr std::int32_t DEMO_SHAOLIN = 1024;
// The extractor that trains nothing: its row stays for the start values of
// tribe 0's teams, which pay its cost.
constexpr std::int32_t DEMO_EXTRACTOR = 1548;
inline constexpr const char DEMO_SDI_LETTERS[] = "SD";
// What the village shop sells: the teleport item, whose weapon costs MP,
// the blade hero's blade, a hero charm and the first tribe's fighter for
// hire, each for ki and ore.
constexpr std::int32_t DEMO_TELEPORT = 2262;
constexpr int DEMO_TELEPORT_MP = 20;
constexpr std::int32_t DEMO_HERO_CHARM = 12001;
// The hero a village may hire out, and a village that hires heroes out,
// which no start places; they look like the demo hero and the village.
constexpr std::int32_t DEMO_HIRED_HERO = 1078;
constexpr std::int32_t DEMO_HERO_VILLAGE = 1711;
struct DemoShopItem {
    std::int32_t id;
    int kind;
    int ki, ore;
    const char* name;
};
const std::vector<DemoShopItem>& Demo_Shop_Items();
// The defence towers of the first tribe group (the watchtower) and of the
// third (the pulse phaser), which the map does not place: each fires its own
// weapon from afar at enemies that come near. Their motions are named TW and
// the group.
struct DemoTower {
    std::int32_t id, weapon, bullet;
    int group;
    const char* name;
};
const std::vector<DemoTower>& Demo_Towers();
constexpr std::int32_t DEMO_WATCHTOWER = 1517;
constexpr std::int32_t DEMO_PULSE_PHASER = 1546;
inline constexpr const char DEMO_TOWER_LETTERS[] = "TW";
// How far a unit turns in one step toward what it works on, in 256ths of
// a full turn.
constexpr int DEMO_TURN_RATE = 32;
// The one research of the demo, the trade of ki into ore, and its time.
constexpr std::int32_t DEMO_KI_TRADE = 20500;
constexpr int DEMO_KI_TRADE_SECONDS = 20;
// The population room a command centre gives its team.
constexpr int DEMO_CENTRE_POPULATION = 20;
// The room a housing gives.
constexpr int DEMO_HOUSING_POPULATION = 10;
// The five team-status icons, definitions 26001..26005, named TI1..TI5.
constexpr std::int32_t DEMO_TEAM_ICON_FIRST = 26001;
constexpr int DEMO_TEAM_ICONS = 5;
inline constexpr const char DEMO_TEAM_ICON_LETTERS[] = "TI";

// The light of the arrival, construction and feedback effects: a glow ring
// named LT1, its motion's one shape at action 1, minor 1.
constexpr std::int32_t DEMO_GLOW = 4901;
inline constexpr const char DEMO_GLOW_NAME[] = "LT1";
// The image a sold structure leaves, drawn by the same glow.
constexpr std::int32_t DEMO_SALE_IMAGE = 30120;
// The image every blur trail is made of, drawn by the same glow.
constexpr std::int32_t DEMO_BLUR_IMAGE = 30003;
// The map marker that mission triggers place, drawn by the same glow.
constexpr std::int32_t DEMO_MARKER = 30098;

// The tile definitions 0..11 are named TL00..TL11, like their motions.
constexpr int DEMO_TILE_KINDS = 12;
// A tile of the raised kind, which units pass under and ground units wear
// down on; the map does not lay it.
constexpr int DEMO_RAISED_TILE = 11;
std::string Demo_Tile_Name(int id);

// The database's bytes.
std::string Demo_Database();
// A motion file of a named kind and the shape names of its actions, one a
// minor.
struct DemoMotion {
    std::string file;
    std::vector<std::vector<std::string>> actions;
};
// The motions of the tribes' kinds, which lie in res.pak.
std::vector<DemoMotion> Demo_Unit_Motions();
// The motion files (name, bytes) of those kinds.
std::vector<std::pair<std::string, std::string>> Demo_Motion_Files();
// A motion file's bytes.
std::string Demo_Motion_Bytes(const DemoMotion& motion);
