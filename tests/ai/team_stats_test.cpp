// A team's statistics, its result row, its hero items and re-educated kinds,
// and the table of heroes in production.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/team/hero_in_production.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_install.h"
#include "ai/team/team_result.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/save/save_hooks.h"
#include "tests/ai/team_sites_fixture.h"
#include "tests/support/fatal_stop.h"
#include "tools/formats/def_row_writer.h"
#include "units/unit/hero_item_inventory.h"
#include "units/unit/unit_hooks.h"

using namespace team_test;

namespace {

// A unit of a kind whose definition costs ki and ore, with a level.
class Fighter : public Prop {
  public:
    // The definition is looked up once, at construction, so the kind's Costs call has to come
    // first. A unit made before it would keep whatever the lookup gave then.
    Fighter(i32 team, u16 kind, i32 level = 0)
        : Prop(team, kind, 0, 0), level(level), definition(Find_Definition(kind)) {}
    i32 IsUnit() override { return 1; }
    i32 GetLevel() override { return level; }
    ObjectDef* GetDefinition() override { return definition; }
    i32 level;
    ObjectDef* definition;
};

// Gives each test team 0 as t, kinds with known costs and an empty table of heroes in production.
// Hooks set by a test are globals, so TearDown clears them before the next test.
class TeamStats : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        Teams({Slot(0), Slot(1)});
        t = Team_At(0);
        Costs(1001, 60, 40);  // value 100
        Costs(1502, 200, 100);
        // Kinds 1003 to 1023 cost 10 each, which makes the hero built in the first test worth 10.
        for (i32 i = 0; i < 21; ++i) Costs(1003 + i, 10, 0);
        // The table of heroes in production is shared by the whole program, so entries from an
        // earlier test would otherwise remain.
        HeroInProduction_Reset();
    }
    void TearDown() override {
        Hero_Item_Hooks = {};
        Unit_Hooks.recordKill = nullptr;
        TeamEnv::TearDown();
    }
    static void Costs(i32 id, i32 ki, i32 ore) {
        // Ki goes to offset 109 and ore to 113 of the row. The statistics use their sum as the
        // unit's value, so 60 and 40 make 100.
        const DefRow row = Unit_Row(id, "U").i32_at(109, ki).i32_at(113, ore);
        ASSERT_EQ(Create_Definition(id, row.str().data(), static_cast<i32>(row.str().size())), 1);
    }
    // The flag makes the unit a hero, not its kind: IsHero reads only the flag.
    Fighter* Hero(i32 team, u16 kind, i32 level = 0) {
        auto* h = new Fighter(team, kind, level);
        h->hero = true;
        return h;
    }
    i32 Stat(TeamStatistic s) const { return t->statistics[s]; }
    TeamRecord* t = nullptr;
};

TEST_F(TeamStats, BuildingKillingAndLosingCountValues) {
    t->AddBuiltStats(new Fighter(0, 1001));
    t->AddBuiltStats(Hero(0, 1003));
    t->AddBuiltStats(new Fighter(0, 1502));
    t->AddBuiltStats(new Prop(0, 1001, 0, 0));  // no definition: counted, worth 0
    EXPECT_EQ(Stat(STAT_UNITS_BUILT), 3);
    // The three units are worth 100 + 10 + 0. The hero's 10 is counted here and again in the hero
    // score.
    EXPECT_EQ(Stat(STAT_UNIT_SCORE), 110);
    EXPECT_EQ(Stat(STAT_HERO_SCORE), 10);
    EXPECT_EQ(Stat(STAT_STRUCTURES_BUILT), 1);
    EXPECT_EQ(Stat(STAT_STRUCTURE_SCORE), 300);

    // The kill hook of the unit code reaches both teams.
    Install_Team_Hooks();
    ASSERT_NE(Unit_Hooks.recordKill, nullptr);
    // The structure's 300 joins the 300 from building one, which gives the 600 checked below.
    // Building and killing feed the same score.
    Unit_Hooks.recordKill(new Fighter(0, 1001), new Fighter(1, 1502));
    // With no killer the victim's team still records its loss.
    Unit_Hooks.recordKill(nullptr, new Fighter(1, 1001));
    // A victim without a definition counts for neither side: units killed stays 0, and units lost
    // stays at the 1 from the kill before.
    Unit_Hooks.recordKill(new Fighter(0, 1001), new Prop(1, 1001, 0, 0));  // no definition
    EXPECT_EQ(Stat(STAT_STRUCTURES_KILLED), 1);
    EXPECT_EQ(Stat(STAT_STRUCTURE_SCORE), 600);
    EXPECT_EQ(Stat(STAT_UNITS_KILLED), 0);
    TeamRecord* other = Team_At(1);
    EXPECT_EQ(other->statistics[STAT_STRUCTURES_LOST], 1);
    EXPECT_EQ(other->statistics[STAT_UNITS_LOST], 1);

    t->AddGatheredStats(7, 9);
    // Resources spent grows by the first two amounts, 5 + 6 = 11; the third is not part of it.
    t->SpendResources(5, 6, 100);
    EXPECT_EQ(Stat(STAT_KI_GATHERED), 7);
    EXPECT_EQ(Stat(STAT_ORE_GATHERED), 9);
    EXPECT_EQ(Stat(STAT_RESOURCES_SPENT), 11);
}

TEST_F(TeamStats, HeroKillsCountTwiceWhileTheKindHasARow) {
    Fighter* hero = Hero(0, 1027, 3);
    // Each victim is worth 100 and counts twice for the hero, so three kills give 600, while the
    // unit score takes them once and reaches 300.
    for (i32 i = 0; i < 3; ++i) t->RecordKill(hero, new Fighter(1, 1001));
    EXPECT_EQ(Stat(STAT_HERO_SCORE), 600);
    EXPECT_EQ(Stat(STAT_UNIT_SCORE), 300);
    EXPECT_EQ(t->heroTable[0].id, 1027);
    EXPECT_EQ(t->heroTable[0].kills, 3);
    EXPECT_EQ(t->heroTable[0].bestLevel, 3);
    // The row keeps the highest level seen, so a kill at level 1 leaves the 3 in place.
    hero->level = 1;
    t->RecordKill(hero, new Fighter(1, 1001));
    EXPECT_EQ(t->heroTable[0].bestLevel, 3);

    TeamRecord* full = Team_At(1);
    // The row's fields are id, best level and kills. With each row taken the newcomer gets none,
    // and its three kills count once: 3 x 100 = 300.
    for (i32 i = 0; i < TEAM_HERO_RECORDS; ++i) full->heroTable[i] = {1003 + i, 1, 1};
    Fighter* newcomer = Hero(1, 1027);
    for (i32 i = 0; i < 3; ++i) full->RecordKill(newcomer, new Fighter(0, 1001));
    EXPECT_EQ(full->statistics[STAT_HERO_SCORE], 300);
}

TEST_F(TeamStats, TheResultRowIs843BytesWithItsTwoBestHeroes) {
    EXPECT_EQ(t->GetResultInfo(nullptr), 0);
    std::strcpy(t->playerName, "0123456789012345678901234567890123456789");
    // Each score has its own power of two, so a sum shows exactly which parts went in: 8 + 16 + 32
    // = 56 for resources, and 1 + 2 + 4 + 56 = 63 for the total.
    t->statistics[STAT_UNIT_SCORE] = 1;
    t->statistics[STAT_STRUCTURE_SCORE] = 2;
    t->statistics[STAT_HERO_SCORE] = 4;
    t->statistics[STAT_RESOURCES_SPENT] = 8;
    t->statistics[STAT_KI_GATHERED] = 16;
    t->statistics[STAT_ORE_GATHERED] = 32;
    t->statistics[STAT_STRUCTURES_LOST] = 5;
    TeamResultInfo r;
    // The filler makes a field that GetResultInfo leaves unwritten show up as garbage instead of a
    // plausible 0.
    std::memset(&r, 0x55, sizeof r);
    ASSERT_EQ(t->GetResultInfo(&r), 1);
    EXPECT_STREQ(r.playerName, "0123456789012345678901234567890123456789");
    EXPECT_EQ(r.resourceScore, 56);
    EXPECT_EQ(r.totalScore, 63);
    EXPECT_EQ(r.structuresLost, 5);
    EXPECT_EQ(r.oreGathered, 32);
    // Heroes that never killed: no names, levels -1.
    EXPECT_STREQ(r.bestHeroName, "");
    EXPECT_STREQ(r.secondHeroName, "");
    EXPECT_EQ(r.bestHeroLevel, -1);
    EXPECT_EQ(r.secondHeroLevel, -1);
    EXPECT_EQ(r.bestHeroKills, 0);
    EXPECT_EQ(r.secondHeroKills, 0);
    // One byte more than the row is allocated, and its filler value must survive, which shows that
    // packing does not write past the end.
    std::string packed(TEAM_RESULT_INFO_SIZE + 1, '\x77');
    Pack_Result_Info(r, reinterpret_cast<u8*>(packed.data()));
    EXPECT_EQ(packed[TEAM_RESULT_INFO_SIZE], '\x77');
    // The 41 bytes are the 40 characters of the name and its terminator.
    EXPECT_EQ(packed.substr(0, 41), std::string(r.playerName, 41));
    // Names take 257 bytes each and numbers 4, lowest byte first. The player's name fills 0 to
    // 256, so the numbers start at 257, and the total is the fifth of them.
    EXPECT_EQ(packed.substr(257 + 16, 4), std::string("\x3f\0\0\0", 4));  // total 63
    EXPECT_EQ(packed.substr(257 + 32, 257), std::string(257, '\0'));      // best hero's name
    // Three names and eight numbers precede this field: 3 x 257 + 32 = 803.
    EXPECT_EQ(packed.substr(3 * 257 + 32, 4), "\xff\xff\xff\xff");        // best level -1
    // Ore gathered is the last field: 839 + 4 = 843 bytes, the size of the row.
    EXPECT_EQ(packed.substr(839, 4), std::string("\x20\0\0\0", 4));       // ore gathered

    Team_Hooks.unitName = [](i32 id) -> const char* {
        return id == 1042 ? "A hero whose name runs on past thirty-four characters" : "Second";
    };
    struct Case {
        const char* what;
        std::vector<HeroRecord> rows;
        i32 bestKills, bestLevel, secondKills, secondLevel;
    };
    // Each row is id, level and kills. In the unsigned case -1 reads as 4294967295 and so beats 9.
    // In the last case the row with id 0 ends the reading, so the 99 kills behind it are not seen.
    const Case cases[] = {
        {"equal kills keep the earlier row", {{1042, 2, 5}, {1045, 4, 5}}, 5, 2, 5, 4},
        {"a later best pushes the former best down", {{1045, 1, 2}, {1042, 7, 9}}, 9, 7, 2, 1},
        {"kills compare unsigned", {{1045, 1, 9}, {1042, 7, -1}}, -1, 7, 9, 1},
        {"rows after the first free one are not read",
         {{1042, 1, 1}, {0, 0, 0}, {1045, 9, 99}},
         1,
         1,
         0,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases fill different numbers of rows, so rows left from the one before must be
        // cleared first.
        for (HeroRecord& h : t->heroTable) h = {};
        for (std::size_t i = 0; i < c.rows.size(); ++i) t->heroTable[i] = c.rows[i];
        ASSERT_EQ(t->GetResultInfo(&r), 1);
        EXPECT_EQ(r.bestHeroKills, c.bestKills);
        EXPECT_EQ(r.bestHeroLevel, c.bestLevel);
        EXPECT_EQ(r.secondHeroKills, c.secondKills);
        EXPECT_EQ(r.secondHeroLevel, c.secondLevel);
    }
    t->heroTable[0] = {1042, 1, 3};
    t->heroTable[1] = {1045, 1, 2};
    t->heroTable[2] = {};
    ASSERT_EQ(t->GetResultInfo(&r), 1);
    // The name is cut after 34 characters, far below the 257 bytes its field has.
    EXPECT_EQ(std::string(r.bestHeroName), "A hero whose name runs on past thi");
    EXPECT_STREQ(r.secondHeroName, "Second");
}

// Items 100.. are special, each with weapon item + 1000; hero kinds are
// 1027 (index 10) and 1042 (index 12).
void Stand_In_Item_Services() {
    // Items below 100 return 0 and leave weapon and mask untouched, so a caller may read them only
    // after a 1.
    Hero_Item_Hooks.specialWeaponOfItem = [](i32 item, i32* weapon, i32* mask) {
        if (item < 100) return 0;
        *weapon = item + 1000;
        *mask = 1;
        return 1;
    };
    // Any other kind gives 13, one past the last of the 13 rows of five items. AddHeroItem puts
    // such items in row 0.
    Hero_Item_Hooks.heroKindIndex = [](i32 id) { return id == 1027 ? 10 : id == 1042 ? 12 : 13; };
    Hero_Item_Hooks.heroNameByKind = [](i32 kind) { return kind == 10 ? "Kestrel" : "Nobody"; };
    Hero_Item_Hooks.specialWeaponName = [](i32 w) { return w == 1101 ? "Spark" : "Other"; };
}

// A hero that records what EquipHeroItems does to it: weapons added, the weapon equipped and the
// change of health.
class Armed : public Fighter {
  public:
    using Fighter::Fighter;
    K2Object* GetItemWeapon(i32 i) override { return i < 7 ? slots[i] : nullptr; }
    void EquipWeaponById(i32 id) override { equipped = id; }
    // Health is not capped at the maximum here, so the full amount passed in stays visible.
    void ChangeHP(i32 d) override { hp += d; }
    i32 GetMaxHP() override { return 80; }
    K2Object* slots[7] = {};
    i32 equipped = 0;
    i32 hp = 5;
    std::vector<i32> added;
};

class Charged : public Prop {
  public:
    Charged(u16 kind, i32 flags) : Prop(0, kind, 0, 0), flags(flags) {}
    i32 IsWeapon() override { return 1; }
    i32 GetChargeFlags() override { return flags; }
    i32 flags;
};

TEST_F(TeamStats, HeroItemsGoToTheirKindsHeroes) {
    Stand_In_Item_Services();
    EXPECT_EQ(t->AddHeroItem(5, 1027), 0);  // no special item
    // A kind's row holds five items, so 100 to 104 are accepted and the sixth is refused with 0.
    for (i32 i = 0; i < 6; ++i) EXPECT_EQ(t->AddHeroItem(100 + i, 1027), i < 5 ? 1 : 0);
    EXPECT_EQ(t->AddHeroItem(120, 1001), 1);  // no hero kind: row 0
    EXPECT_EQ(t->heroItems.items[10][4], 104);
    EXPECT_EQ(t->heroItems.items[0][0], 120);

    // The lambda below uses hero without a capture, which the language allows because the variable
    // is static. It is assigned on its own line so that a repeated run gets a new object.
    static Armed* hero;
    hero = new Armed(0, 1027);
    hero->hero = true;
    Hero_Item_Hooks.addWeaponById = [](K2Object*, i32 weapon, i32) {
        if (weapon == 1102) return 0;  // refused: the item stays
        hero->added.push_back(weapon);
        return 1;
    };
    hero->slots[1] = new Charged(2001, 0);
    hero->slots[3] = new Charged(2002, 4);
    hero->slots[5] = new Charged(2003, 4);
    // The hero receives its own kind's row first and then row 0, which is why 1120 comes last. An
    // item leaves the table once its weapon is added; 102 stays because 1102 was refused.
    EXPECT_EQ(t->EquipHeroItems(hero), 1);
    EXPECT_EQ(hero->added, (std::vector<i32>{1100, 1101, 1103, 1104, 1120}));
    EXPECT_EQ(t->heroItems.Count(), 1);
    EXPECT_EQ(t->heroItems.items[10][2], 102);
    // Slots 1, 3 and 5 hold weapons, but the first has no charge flags. Of the two that do, the
    // one in the lower slot is equipped.
    EXPECT_EQ(hero->equipped, 2002);
    // The gain is the full maximum health added to what was there: 5 + 80 = 85.
    EXPECT_EQ(hero->hp, 85);

    auto* plain = new Armed(0, 1027);
    auto* unknown = new Armed(0, 1001);
    unknown->hero = true;
    // Both conditions are needed: plain has a hero kind but no hero flag, and unknown has the flag
    // but no hero kind.
    EXPECT_EQ(t->EquipHeroItems(plain), 0);
    EXPECT_EQ(t->EquipHeroItems(unknown), 0);

    // A brought inventory replaces the team's, all 65 slots.
    HeroItemInventory brought{};
    brought.items[12][4] = 177;
    // Item 102 was still in the table, so a count of 1 afterwards shows that the old contents were
    // replaced and not merged.
    t->SetHeroItems(&brought);
    EXPECT_EQ(t->heroItems.Count(), 1);
    EXPECT_EQ(t->heroItems.items[12][4], 177);
}

TEST_F(TeamStats, AnnouncedItemsFillTheTextWithoutFormatting) {
    Stand_In_Item_Services();
    static std::vector<std::pair<std::string, i32>> lines;
    // The list is static so that the lambda can reach it without a capture, and it would otherwise
    // keep its lines if the test ran again.
    lines.clear();
    Team_Hooks.messageText = [](i32 id) -> const char* {
        // Only the two %s are replaced, the first by the hero's name and the second by the
        // weapon's. The rest, (%d%%), must come out as it stands, which a printf-style call would
        // not do.
        return id == 28234 ? "%s carries %s (%d%%)" : nullptr;
    };
    Team_Hooks.showMessageText = [](const char* text, i32 owner) {
        lines.emplace_back(text, owner);
    };
    // The team's unit contributes item 130 for kind 12. It gives the second line, so items carried
    // by units are announced along with those in the team's own table.
    Hero_Item_Hooks.collectUnitItems = [](K2Object*, HeroItemInventory* inv) {
        inv->items[12][0] = 130;
    };
    t->poolGroup->AddUnit(new Prop(0, 1001, 0, 0));
    t->heroItems.items[10][3] = 101;
    t->heroItems.items[10][4] = 7;  // no special weapon: not shown
    t->AnnounceHeroItems();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, "Kestrel carries Spark (%d%%)");
    EXPECT_EQ(lines[0].second, 0);
    EXPECT_EQ(lines[1].first, "Nobody carries Other (%d%%)");

    EXPECT_EQ(t->ReapplyItemWeapons(), 0);
    EXPECT_EQ(t->heroItems.Count(), 0);
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    // The qualified name calls the base class version directly, without virtual dispatch. A null
    // inventory is fatal there.
    EXPECT_EQ(test_support::Fatal_Of([&] { t->UnitContainer::CollectItems(nullptr); }), 88276265);
}

TEST_F(TeamStats, ReEducatedKindsFillFifteenRows) {
    t->ReportReEducated(1001);
    t->ReportReEducated(1001);
    EXPECT_EQ(t->reEducated[0].count, 2);
    // Clearing row 0 makes a gap at the front, so that the next report shows where a new kind is
    // placed.
    t->reEducated[0] = {};
    t->ReportReEducated(1003);  // the first free row, before the known one
    t->ReportReEducated(1001);  // not found: takes row 1
    EXPECT_EQ(t->reEducated[0].id, 1003);
    EXPECT_EQ(t->reEducated[1].id, 1001);
    // Rows 0 and 1 are taken, so this fills the remaining thirteen. A known kind can still be
    // counted after that, but a new one finds no row and is fatal.
    for (i32 i = 2; i < TEAM_RE_EDUCATED; ++i) t->ReportReEducated(2000 + i);
    t->ReportReEducated(1003);
    EXPECT_EQ(t->reEducated[0].count, 2);
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    EXPECT_EQ(test_support::Fatal_Of([&] { t->ReportReEducated(1502); }), 891528);
}

TEST_F(TeamStats, HeroesInProductionOnePerKindAndTeam) {
    HeroInProduction_Add(3, 1027);
    EXPECT_EQ(HeroInProduction_Has(3, 1027), 1);
    EXPECT_EQ(HeroInProduction_Has(4, 1027), 0);
    HeroInProduction_Remove(3, 1027);
    EXPECT_EQ(HeroInProduction_Has(3, 1027), 0);

    // A team has ten places, so kinds 1000 to 1009 are recorded and 1010 is dropped without an
    // error.
    for (i32 i = 0; i < 11; ++i) HeroInProduction_Add(2, 1000 + i);
    EXPECT_EQ(HeroInProduction_Has(2, 1009), 1);
    EXPECT_EQ(HeroInProduction_Has(2, 1010), 0);  // the eleventh is not recorded
    // The ten places are full here, and removing an unrecorded kind leaves them as they are. Once
    // 1009 is gone and a place is free, the same kind of miss is fatal.
    HeroInProduction_Remove(2, 1010);             // and its end clears nothing
    EXPECT_EQ(HeroInProduction_Has(2, 1009), 1);
    HeroInProduction_Remove(2, 1009);

    System_Error_Msg_Hook = test_support::Throw_Fatal;
    EXPECT_EQ(test_support::Fatal_Of([] { HeroInProduction_Remove(2, 1009); }), 2053510);
    // Valid teams are 0 to 8. Removing for a team beyond them is fatal, while adding is ignored
    // and asking gives 0.
    EXPECT_EQ(test_support::Fatal_Of([] { HeroInProduction_Remove(9, 1009); }), 2053510);
    HeroInProduction_Add(12, 1027);  // no such team: nothing
    EXPECT_EQ(HeroInProduction_Has(12, 1027), 0);
}

TEST_F(TeamStats, TheHeroTableSavesAs360BytesWithTheGlobals) {
    Install_Team_Hooks();
    ASSERT_EQ(Save_Game_Hooks.HeroInProduction_SL, HeroInProduction_SL);
    HeroInProduction_Add(0, 1027);
    // Four different bytes show the byte order in the file: the lowest, 04, comes first.
    HeroInProduction_Add(8, 0x01020304);
    // Team 8 already has one entry, so nine of these ten fit and 2009 is dropped. Kind 2008 takes
    // the last place of the table, which the reload checks at the end.
    for (i32 i = 0; i < 10; ++i) HeroInProduction_Add(8, 2000 + i);
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Save(dir.file("HIP").c_str()), 1);
    ASSERT_EQ(s.BeginBlock(TEAM_BLOCK), 1);
    ASSERT_EQ(HeroInProduction_SL(&s), 1);
    ASSERT_EQ(s.EndBlock(), 1);
    s.Close();
    const std::string file = dir.read("HIP.SAV");
    const SavEntry e = Sav_Read_Entry(file, TEAM_BLOCK);
    // The first 4 bytes of the entry are skipped to leave only what HeroInProduction_SL wrote.
    const std::string block = file.substr(e.offset + 4, e.length - 4);
    // Nine teams of ten places with 4 bytes each make 360, so team 8 starts at 8 x 40 = 320.
    ASSERT_EQ(block.size(), 360u);
    EXPECT_EQ(block.substr(0, 4), std::string("\x03\x04\x00\x00", 4));
    EXPECT_EQ(block.substr(320, 4), "\x04\x03\x02\x01");

    // Emptying the table first means that what is found after loading can only have come from the
    // file.
    HeroInProduction_Reset();
    SaveLoadManager l;
    ASSERT_TRUE(SavWriter().block(TEAM_BLOCK, block).save(dir.file("BACK.SAV")));
    ASSERT_EQ(l.Open4Load(dir.file("BACK").c_str()), 1);
    ASSERT_EQ(l.GotoBlock(TEAM_BLOCK), 1);
    ASSERT_EQ(HeroInProduction_SL(&l), 1);
    EXPECT_EQ(HeroInProduction_Has(0, 1027), 1);
    EXPECT_EQ(HeroInProduction_Has(8, 0x01020304), 1);
    EXPECT_EQ(HeroInProduction_Has(8, 2008), 1);
}

}  // namespace
