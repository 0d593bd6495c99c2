// The definition records: over rows of distinct bytes every operation of the
// interface answers its row field or the interface default, per class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/def_classes.h"
#include "core/defs/definitions.h"
#include "tests/core/defs_fixture.h"
#include "tools/formats/def_row_writer.h"

using namespace defs_test;

namespace {

// The values index CLASS_NAMES, ROW_SIZES and the fixture's defs array, so all four must list the
// classes in the same order. CLASS_COUNT has to stay last, as it sizes the arrays.
enum Cls {
    TILE,
    UNIT,
    WEAPON,
    BULLET,
    EFFECT,
    PARAM,
    SCALAR,
    RESEARCH,
    STEP,
    GLOBAL,
    LABEL,
    TAG,
    CLASS_COUNT
};
constexpr const char* CLASS_NAMES[CLASS_COUNT] = {
    "TileDef",   "UnitDef",  "WeaponDef",       "BulletDef",         "EffectDef", "ParamSetDef",
    "ScalarDef", "Research", "ResourceStepDef", "GlobalResourceDef", "LabelDef",  "TagDef"};
// Exact sizes in bytes: SetRes takes a row only at its class's own size, and GetResSize answers
// the same number.
constexpr int ROW_SIZES[CLASS_COUNT] = {45, 227, 121, 69, 17, 24, 13, 20, 20, 24, 9, 9};

// Says where a class keeps the value of an operation, as a byte offset into its row. A negative
// offset is no place in the row but a fixed answer with its sign turned, so -4 expects 4.
struct Field {
    Cls cls;
    int offset;
};
// One operation of the interface with its expected answers. Classes listed in fields answer from
// their row; every other class must give byDefault.
struct Op {
    const char* name;
    // Results are widened to i64 so that byte and 32-bit operations can share one function type
    // and one comparison.
    i64 (*call)(const ObjectDef&);
    i64 byDefault;
    std::vector<Field> fields;
    // Set when the field is a single byte, which would otherwise be read together with the three
    // bytes after it.
    bool byte = false;
};

// The name serves both as the text for failure messages and as the method called. The fields are
// variadic because commas inside braces still split macro arguments: {UNIT, 9} arrives as two
// pieces and is put together again by __VA_ARGS__. With no fields, every class is expected to give
// the default.
#define OP(name, byDefault, ...)                                                \
    Op {                                                                        \
#name, [](const ObjectDef& d) -> i64 { return d.name(); }, byDefault, { \
            __VA_ARGS__                                                         \
        }                                                                       \
    }
// The same with the byte flag set. GetFootprintKind at offset 193 then expects the one byte there,
// 194 in the test row.
#define BYTE_OP(name, byDefault, ...)                                                              \
    Op {                                                                                           \
#name, [](const ObjectDef& d) -> i64 { return d.name(); }, byDefault, {__VA_ARGS__ }, true \
    }

// Most operations default to 0, but some do not, such as 100 for the shape scale or -1 for the
// tile kind, so a new entry needs the interface's own default. An entry may name several classes,
// each with its own offset, and two operations may read one field, as the area and footprint edges
// do.
const std::vector<Op>& Ops() {
    static const std::vector<Op> ops = {
        OP(GetSizeClass, 0, {UNIT, 9}),
        OP(GetMovementKind, 0, {BULLET, 21}, {UNIT, 13}),
        OP(GetParamA, 0, {BULLET, 25}, {UNIT, 17}),
        OP(GetSpeed, 0, {BULLET, 29}, {UNIT, 21}),
        OP(GetParamB, 0, {BULLET, 33}, {UNIT, 25}),
        OP(GetParamC, 0, {BULLET, 37}, {WEAPON, 37}, {UNIT, 29}),
        OP(GetParamD, 0, {BULLET, 41}, {UNIT, 33}),
        OP(GetParamE, 0, {BULLET, 45}, {UNIT, 37}),
        OP(GetParamF, 0, {UNIT, 41}),
        OP(GetParamG, 0, {TILE, 29}, {UNIT, 45}),
        OP(GetMaxHP, 0, {UNIT, 49}),
        OP(GetMaxMP, 0, {UNIT, 53}),
        OP(GetParamH, 0, {UNIT, 57}),
        OP(GetBulletId, 0, {WEAPON, 9}),
        OP(GetWeaponKind, 0, {WEAPON, 13}),
        OP(GetParamI, 0, {WEAPON, 17}),
        OP(GetParamJ, 0, {WEAPON, 21}),
        OP(GetParamK, 0, {WEAPON, 25}),
        OP(GetParamL, 0, {WEAPON, 29}),
        OP(GetParamM, 0, {WEAPON, 33}),
        OP(GetParamN, 0, {WEAPON, 41}),
        OP(GetParamO, 0, {PARAM, 8}, {WEAPON, 45}),
        OP(GetParamP, 0, {BULLET, 49}, {WEAPON, 49}),
        OP(GetParamQ, 0, {WEAPON, 53}),
        OP(GetParamR, 0, {WEAPON, 57}),
        OP(GetManaCost, 0, {PARAM, 4}, {WEAPON, 61}),
        OP(GetParamS, 0, {BULLET, 9}),
        OP(GetDamage, 0, {BULLET, 13}),
        OP(GetParamT, 0, {BULLET, 17}),
        OP(GetShadowId, 0, {UNIT, 89}),
        OP(GetParamU, 0, {BULLET, 57}),
        OP(GetParamV, 0, {BULLET, 53}),
        OP(GetParamW, 0, {UNIT, 93}),
        OP(GetParamX, 0, {UNIT, 105}),
        OP(GetParamY, 0, {BULLET, 61}),
        OP(GetKiCost, 0, {RESEARCH, 4}, {UNIT, 109}),
        OP(GetOreCost, 0, {RESEARCH, 8}, {UNIT, 113}),
        OP(GetFoodCost, 0, {RESEARCH, 12}, {UNIT, 117}),
        OP(GetSelectorId, 0, {UNIT, 121}),
        OP(GetParamZ, 0, {UNIT, 125}),
        OP(GetParamAA, 0, {UNIT, 129}),
        OP(GetParamAB, 0, {UNIT, 133}),
        OP(GetParamAC, 2, {EFFECT, 9}),
        OP(GetShapeScalePercent, 100, {SCALAR, 9}, {EFFECT, 13}, {BULLET, 65}),
        OP(GetPopulation, 0, {UNIT, 137}),
        OP(GetBuildTime, 0, {RESEARCH, 16}, {UNIT, 141}),
        OP(GetParamAE, 0, {UNIT, 145}),
        OP(GetSightValue, 0, {UNIT, 149}),
        OP(GetFlags, 0, {UNIT, 153}),
        OP(GetParamAF, 0, {UNIT, 157}),
        OP(GetBaseStat, 0, {UNIT, 161}),
        OP(GetParamAG, 0, {WEAPON, 65}),
        OP(GetWeaponFlags, 0, {PARAM, 12}, {WEAPON, 69}),
        OP(GetParamAH, 0, {PARAM, 16}, {WEAPON, 73}),
        OP(GetTargetMask, 0, {PARAM, 20}, {WEAPON, 77}),
        OP(GetParamAI, 0, {WEAPON, 81}),
        OP(GetParamAJ, 0, {STEP, 4}),
        OP(GetParamAK, 0, {STEP, 8}),
        OP(GetParamAL, 0, {STEP, 12}),
        OP(GetParamAM, 0, {STEP, 16}),
        OP(GetParamAN, 0, {GLOBAL, 4}),
        OP(GetParamAO, 0, {GLOBAL, 8}),
        OP(GetParamAP, 0, {GLOBAL, 12}),
        OP(GetParamAQ, 0, {GLOBAL, 16}),
        OP(GetParamBO, 0, {GLOBAL, 20}),
        OP(GetParamAS, 0, {UNIT, 165}),
        OP(GetParamAT, 0, {UNIT, 169}),
        OP(GetParamAU, 0, {UNIT, 173}),
        OP(GetParamAV, 0, {UNIT, 177}),
        OP(GetParamAW, 0, {UNIT, 181}),
        OP(GetParamAX, 0, {UNIT, 185}),
        OP(GetParamAY, 0, {WEAPON, 85}),
        OP(GetParamAZ, 0, {WEAPON, 89}),
        OP(GetParamBA, 0, {WEAPON, 93}),
        OP(GetParamBB, 0, {UNIT, 189}),
        OP(GetParamBC, 0, {WEAPON, 97}),
        OP(GetTileKind, -1, {TILE, 33}),
        OP(GetParamBD, -1, {TILE, 37}),
        OP(GetParamBE, -1, {TILE, 41}),
        OP(GetParamBF, 0, {TILE, 17}),
        OP(GetAreaLeft, 0, {UNIT, 195}),
        OP(GetAreaTop, 0, {UNIT, 199}),
        OP(GetAreaRight, 0, {UNIT, 203}),
        OP(GetAreaBottom, 0, {UNIT, 207}),
        BYTE_OP(GetFootprintKind, 255, {UNIT, 193}),
        BYTE_OP(GetFootprintFlags, 0, {UNIT, 194}),
        OP(GetFootprintLeft, 0, {UNIT, 195}),
        OP(GetFootprintTop, 0, {UNIT, 199}),
        OP(GetFootprintRight, 0, {UNIT, 203}),
        OP(GetFootprintBottom, 0, {UNIT, 207}),
        OP(GetParamBG, 0, {UNIT, 211}),
        OP(GetParamBH, 0, {UNIT, 219}),
        OP(GetParamBI, 0, {WEAPON, 113}),
        OP(GetParamBN, 0),
        OP(GetParamBJ, 0),
        OP(GetParamBK, 0, {UNIT, 215}),
        OP(GetParamBL, 0, {WEAPON, 105}),
        OP(GetSkeletonId, 0, {WEAPON, 109}),
        OP(GetWeaponExtraFlags, 0, {WEAPON, 117}),
        OP(GetParamBM, 0, {UNIT, 223}),
        // Every level byte of the distinct row is non-zero.
        BYTE_OP(GetLevelCount, 0, {WEAPON, -4}),
    };
    return ops;
}

// Rows of distinct non-zero bytes, one record of each class made from them.
class DefRecords : public DefsEnv {
  protected:
    void SetUp() override {
        DefsEnv::SetUp();
        // The bytes run from 1 to 227, all different and none zero, so a field read at a wrong
        // offset gives a wrong value. Offset 9 holds 10, 11, 12, 13, which reads as 0x0D0C0B0A,
        // lowest byte first.
        for (int i = 0; i < UNIT_ROW_SIZE; ++i) row[i] = static_cast<u8>(i + 1);
        // Every class is filled from the start of the same row at its own size, so all records
        // share the id and the expected values come from one buffer.
        for (int c = 0; c < CLASS_COUNT; ++c) ASSERT_EQ(defs[c]->SetRes(row, ROW_SIZES[c]), 1);
    }
    // Works out the expected answer from the row itself, without going through the record under
    // test.
    i64 Field_At(int offset, bool byte) const {
        if (offset < 0) return -offset;
        return byte ? row[offset] : Peek_I32(row + offset);
    }

    u8 row[UNIT_ROW_SIZE];
    TileDef tile;
    UnitDef unit;
    WeaponDef weapon;
    BulletDef bullet;
    EffectDef effect;
    ParamSetDef param;
    ScalarDef scalar;
    ResearchDef research;
    ResourceStepDef step;
    GlobalResourceDef global;
    LabelDef label;
    TagDef tag;
    // Must follow the order of Cls, since the tests use one index for this array, the names and
    // the sizes.
    ObjectDef* defs[CLASS_COUNT] = {&tile,   &unit,     &weapon, &bullet, &effect, &param,
                                    &scalar, &research, &step,   &global, &label,  &tag};
};

TEST_F(DefRecords, EveryOperationGivesItsFieldOrTheDefault) {
    for (const Op& op : Ops()) {
        for (int c = 0; c < CLASS_COUNT; ++c) {
            // The default stands unless the operation lists this class, so an override that should
            // not exist fails just as a missing one does.
            i64 want = op.byDefault;
            for (const Field& f : op.fields)
                if (f.cls == c) want = Field_At(f.offset, op.byte);
            EXPECT_EQ(op.call(*defs[c]), want) << CLASS_NAMES[c] << "::" << op.name;
        }
    }
    for (int c = 0; c < CLASS_COUNT; ++c) {
        EXPECT_EQ(defs[c]->GetID(), Peek_I32(row)) << CLASS_NAMES[c];
        EXPECT_EQ(defs[c]->GetResSize(), ROW_SIZES[c]) << CLASS_NAMES[c];
        // In these four classes the first value field starts at offset 4, right after the id,
        // where the others keep their name. They answer null instead.
        const bool named = c != PARAM && c != RESEARCH && c != STEP && c != GLOBAL;
        const char* name = defs[c]->GetName();
        if (named) {
            ASSERT_NE(name, nullptr) << CLASS_NAMES[c];
            EXPECT_EQ(static_cast<u8>(name[0]), row[4]) << CLASS_NAMES[c];
        } else {
            EXPECT_EQ(name, nullptr) << CLASS_NAMES[c];
        }
        // A unit has seven weapon ids of four bytes each, from offset 61 to 85; the shadow id
        // follows at 89. Other classes answer 0 for every slot.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(defs[c]->GetWeaponId(i), c == UNIT ? Peek_I32(row + 61 + 4 * i) : 0);
        // The level values are the single bytes 101 to 104 of a weapon row. All four are non-zero
        // here, so none lies beyond the count.
        for (int position = 0; position < 4; ++position)
            EXPECT_EQ(defs[c]->GetLevelValue(position), c == WEAPON ? row[101 + position] : 0);
    }
}

TEST_F(DefRecords, WrongSizeIsRefusedWithoutCopying) {
    // All zeros, so a copy made before the size check would turn the id into 0 and be noticed.
    u8 other[UNIT_ROW_SIZE] = {};
    for (int c = 0; c < CLASS_COUNT; ++c) {
        // One byte too many and one too few are both refused, so the size has to match exactly and
        // a minimum is not enough.
        EXPECT_EQ(defs[c]->SetRes(other, ROW_SIZES[c] + 1), 0) << CLASS_NAMES[c];
        EXPECT_EQ(defs[c]->SetRes(other, ROW_SIZES[c] - 1), 0) << CLASS_NAMES[c];
        EXPECT_EQ(defs[c]->GetID(), Peek_I32(row)) << CLASS_NAMES[c];
    }
}

TEST_F(DefRecords, WeaponSlotsAndLevelBytes) {
    // Valid slots are 0 to 6. Both neighbours of that range answer 0 and do not read the bytes
    // next to the ids.
    EXPECT_EQ(unit.GetWeaponId(7), 0);
    EXPECT_EQ(unit.GetWeaponId(-1), 0);
    DefRow w = Weapon_Row(2001, "W");
    // The third byte is zero and ends the list: the count is 2, and the 9 after the gap is not
    // reached.
    w.u8_at(101, 3).u8_at(102, 5).u8_at(103, 0).u8_at(104, 9);
    ASSERT_EQ(weapon.SetRes(w.str().data(), WEAPON_ROW_SIZE), 1);
    EXPECT_EQ(weapon.GetLevelCount(), 2);
    EXPECT_EQ(weapon.GetLevelValue(0), 3);
    EXPECT_EQ(weapon.GetLevelValue(1), 5);
    EXPECT_EQ(weapon.GetLevelValue(2), 1);  // beyond the count
    EXPECT_EQ(weapon.GetLevelValue(-1), 1);
}

TEST_F(DefRecords, FastSwitchesCutTheirOwnTimesToATenth) {
    // 125 and 99 do not divide evenly, so the tests also fix the rounding: a tenth is cut down to
    // 12 and 9.
    ASSERT_EQ(unit.SetRes(Unit_Row(1001, "U").i32_at(141, 125).str().data(), UNIT_ROW_SIZE), 1);
    ASSERT_EQ(research.SetRes(Research_Row(20001).i32_at(16, 99).str().data(), 20), 1);
    FastProduction = 1;
    EXPECT_EQ(unit.GetBuildTime(), 12);
    // Each switch acts on one class only. Fast production leaves research at 99, and fast research
    // below leaves the unit at 125.
    EXPECT_EQ(research.GetBuildTime(), 99);
    FastProduction = 0;
    FastResearch = 1;
    EXPECT_EQ(unit.GetBuildTime(), 125);
    EXPECT_EQ(research.GetBuildTime(), 9);
    // The tenth is taken unsigned.
    ASSERT_EQ(research.SetRes(Research_Row(20001).i32_at(16, -10).str().data(), 20), 1);
    // -10 read as unsigned is 4294967286, and a tenth of that is 429496728. A signed division
    // would give -1.
    EXPECT_EQ(research.GetBuildTime(), static_cast<i32>(0xFFFFFFF6u / 10));
}

TEST_F(DefRecords, SettersWriteTheirFieldsOnlyWhereTheClassHasThem) {
    // Pairs a setter with the getter that shows its effect and the one record it may change.
    struct Setter {
        void (ObjectDef::*set)(i32);
        i32 (ObjectDef::*get)() const;
        ObjectDef* owner;
    };
    // SetSpeed and SetBulletSpeed are both seen through GetSpeed, yet the first may change only
    // the unit and the second only the bullet.
    const Setter setters[] = {
        {&ObjectDef::SetMaxHP, &ObjectDef::GetMaxHP, &unit},
        {&ObjectDef::SetMaxMP, &ObjectDef::GetMaxMP, &unit},
        {&ObjectDef::SetSpeed, &ObjectDef::GetSpeed, &unit},
        {&ObjectDef::SetKiCost, &ObjectDef::GetKiCost, &unit},
        {&ObjectDef::SetOreCost, &ObjectDef::GetOreCost, &unit},
        {&ObjectDef::SetFoodCost, &ObjectDef::GetFoodCost, &unit},
        {&ObjectDef::SetDamage, &ObjectDef::GetDamage, &bullet},
        {&ObjectDef::SetBulletSpeed, &ObjectDef::GetSpeed, &bullet},
        {&ObjectDef::SetParamV, &ObjectDef::GetParamV, &bullet},
        {&ObjectDef::SetParamM, &ObjectDef::GetParamM, &weapon},
        {&ObjectDef::SetParamN, &ObjectDef::GetParamN, &weapon},
    };
    for (const Setter& s : setters) {
        for (ObjectDef* d : defs) {
            // Read anew each time and not taken from the row, because earlier setters have already
            // changed some records.
            i64 before = (d->*s.get)();
            (d->*s.set)(-77);
            EXPECT_EQ((d->*s.get)(), d == s.owner ? -77 : before);
        }
    }
}

TEST_F(DefRecords, ValueSelectors) {
    // The bullet has to be registered first, since the weapon reaches it through the id in its
    // row.
    ASSERT_EQ(Create_Definition(3001, Bullet_Row(3001, "B").str().data(), BULLET_ROW_SIZE), 1);
    DefRow w = Weapon_Row(2001, "W");
    w.i32_at(WEAPON_BULLET_OFFSET, 3001);
    ASSERT_EQ(weapon.SetRes(w.str().data(), WEAPON_ROW_SIZE), 1);
    ObjectDef* shot = Load_Definition(3001);
    // Kinds 8 and 10 are kept in the weapon, while 7, 9 and 11 go on to its bullet. Adding the
    // kind to 100 gives each a value of its own, so mixed-up kinds would show.
    for (i32 kind = 7; kind <= 11; ++kind) EXPECT_EQ(weapon.SetValueByKind(kind, 100 + kind), 1);
    // The pointer was taken before the writes and still sees them, so the weapon changes the
    // registered definition itself and not a copy. A second weapon naming bullet 3001 would see
    // the new damage too.
    EXPECT_EQ(shot->GetDamage(), 107);
    EXPECT_EQ(weapon.GetParamM(), 108);
    EXPECT_EQ(shot->GetSpeed(), 109);
    EXPECT_EQ(weapon.GetParamN(), 110);
    EXPECT_EQ(shot->GetParamV(), 111);
    for (i32 kind = 7; kind <= 11; ++kind) EXPECT_EQ(weapon.GetValueByKind(kind), 100 + kind);
    // For units, the kinds 1 to 6 select the unit's own fields, from maximum HP at 1 to food cost
    // at 6.
    for (i32 kind = 1; kind <= 6; ++kind) {
        EXPECT_EQ(unit.SetValueByKind(kind, 10 * kind), 1);
        EXPECT_EQ(unit.GetValueByKind(kind), 10 * kind);
    }
    EXPECT_EQ(unit.GetMaxHP(), 10);
    EXPECT_EQ(unit.GetFoodCost(), 60);
    // Other kinds and other classes leave everything as it was.
    EXPECT_EQ(unit.SetValueByKind(7, 5), 1);
    EXPECT_EQ(unit.GetValueByKind(7), 0);
    EXPECT_EQ(weapon.GetValueByKind(1), 0);
    // The result tells whether the class takes selectors at all, not whether the kind was known:
    // the unit answered 1 for kind 7 without storing it, while a tile answers 0.
    EXPECT_EQ(tile.SetValueByKind(1, 5), 0);
    EXPECT_EQ(tile.GetValueByKind(1), 0);
}

TEST_F(DefRecords, RefusedRowsLeaveNoObjectBehind) {
    const std::string row = Unit_Row(1001, "U").str();
    // Taken after the row text is built and before the first attempt, so later differences come
    // from Create_Definition.
    const u32 used = Mem_Get_Used_Blocks();
    // The refusals differ in cause: a size one byte short, no row, a size of zero, and a category
    // without a class. Whatever was allocated on the way has to be released before each returns 0.
    EXPECT_EQ(Create_Definition(1001, row.data(), UNIT_ROW_SIZE - 1), 0);
    EXPECT_EQ(Create_Definition(1001, nullptr, UNIT_ROW_SIZE), 0);
    EXPECT_EQ(Create_Definition(1001, row.data(), 0), 0);
    EXPECT_EQ(Create_Definition(11001, row.data(), UNIT_ROW_SIZE), 0);
    EXPECT_EQ(Mem_Get_Used_Blocks(), used);
    EXPECT_EQ(Create_Definition(1001, row.data(), UNIT_ROW_SIZE), 1);
    // A definition that is accepted costs exactly one heap block, which also shows that the count
    // does react to a new object.
    EXPECT_EQ(Mem_Get_Used_Blocks(), used + 1);
}

TEST_F(DefRecords, WeaponValueOfAMissingBulletIsFatal) {
    DefRow w = Weapon_Row(2001, "W");
    // No bullet 3002 was created. The weapon still accepts the row, because the id is looked up
    // only when a value kept in the bullet is asked for.
    w.i32_at(WEAPON_BULLET_OFFSET, 3002);
    ASSERT_EQ(weapon.SetRes(w.str().data(), WEAPON_ROW_SIZE), 1);
    // Kind 7 is the bullet's damage, so the call looks up the bullet and ends in the lookup's own
    // fatal stop, naming the bullet's id and not the weapon's.
    Expect_Fatal([&] { weapon.GetValueByKind(7); }, 2053359, "Error, returnPtr == NULL, id[3002]");
}

}  // namespace
