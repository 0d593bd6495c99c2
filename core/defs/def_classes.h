// The twelve definition record classes: each holds an exact copy of its row
// and answers the operations whose fields its row carries.
#pragma once

#include <cstring>

#include "core/defs/def_rows.h"
#include "core/defs/le_bytes.h"
#include "core/defs/object_def.h"

// Common base of the record classes. Size is the exact row length in bytes, and Named tells
// whether the row carries a name. Derived classes add only getters and setters at fixed byte
// offsets, so a change of row layout means changing those offsets too.
template <i32 Size, bool Named>
class RowDef : public ObjectDef {
  public:
    // The id is the first four bytes of the row, whatever the class.
    i32 GetID() const override { return At(0); }
    i32 GetResSize() const override { return Size; }
    // A size other than the class's own is refused with 0 before anything is copied, so the old
    // row stays whole.
    i32 SetRes(const void* source, i32 size) override {
        if (size != Size) return 0;
        std::memcpy(row, source, Size);
        return 1;
    }
    // Points into the row itself, so the text changes with the next SetRes and goes away with the
    // object. Classes without a name give null.
    const char* GetName() const override {
        return Named ? reinterpret_cast<const char*>(row + DEF_NAME_OFFSET) : nullptr;
    }

  protected:
    // Offsets are in bytes from the start of the row and often unaligned, such as 9 or 13, so
    // fields are read through Peek_I32 and not through a cast. The offset isn't checked: offset +
    // 4 must not exceed Size.
    i32 At(i32 offset) const { return Peek_I32(row + offset); }
    // Changes only this object's copy of the row; the next successful SetRes overwrites it.
    void Put(i32 offset, i32 value) { Poke_I32(row + offset, value); }
    // One zero byte past the row ends a name that fills its field.
    u8 row[Size + 1] = {};
};

// Labels and tags add no fields of their own: id, size and name from RowDef are all they override.
class LabelDef final : public RowDef<LABEL_ROW_SIZE, true> {};
class TagDef final : public RowDef<TAG_ROW_SIZE, true> {};

// The scale is read at byte 9 here, at 13 in EffectDef and at 65 in BulletDef, so callers should
// go through the virtual getter and not assume a shared position.
class ScalarDef final : public RowDef<SCALAR_ROW_SIZE, true> {
  public:
    i32 GetShapeScalePercent() const override { return At(9); }
};

class EffectDef final : public RowDef<EFFECT_ROW_SIZE, true> {
  public:
    i32 GetParamAC() const override { return At(9); }
    i32 GetShapeScalePercent() const override { return At(13); }
};

// The row has no name, so the costs follow the id directly, at 4, 8 and 12.
class ResearchDef final : public RowDef<RESEARCH_ROW_SIZE, false> {
  public:
    i32 GetKiCost() const override { return At(4); }
    i32 GetOreCost() const override { return At(8); }
    i32 GetFoodCost() const override { return At(12); }
    // Not a plain read: the value at byte 16 is divided by ten while FastResearch is set.
    i32 GetBuildTime() const override;
};

// Four 32-bit values packed right behind the id, from byte 4 to byte 19.
class ResourceStepDef final : public RowDef<RESOURCE_STEP_ROW_SIZE, false> {
  public:
    i32 GetParamAJ() const override { return At(4); }
    i32 GetParamAK() const override { return At(8); }
    i32 GetParamAL() const override { return At(12); }
    i32 GetParamAM() const override { return At(16); }
};

// Same plan as ResourceStepDef with a fifth value at byte 20, but answered through different
// getters, so the two classes can't stand in for each other.
class GlobalResourceDef final : public RowDef<GLOBAL_RESOURCE_ROW_SIZE, false> {
  public:
    i32 GetParamAN() const override { return At(4); }
    i32 GetParamAO() const override { return At(8); }
    i32 GetParamAP() const override { return At(12); }
    i32 GetParamAQ() const override { return At(16); }
    i32 GetParamBO() const override { return At(20); }
};

// WeaponDef overrides all five of these getters too, at other offsets: the mana cost is at 4 here
// and at 61 there. Code that holds an ObjectDef can thus read either kind of record the same way.
class ParamSetDef final : public RowDef<PARAM_SET_ROW_SIZE, false> {
  public:
    i32 GetManaCost() const override { return At(4); }
    i32 GetParamO() const override { return At(8); }
    i32 GetWeaponFlags() const override { return At(12); }
    i32 GetParamAH() const override { return At(16); }
    i32 GetTargetMask() const override { return At(20); }
};

// The fields read here aren't contiguous: nothing is read from bytes 21 to 28, between the values
// at 17 and 29.
class TileDef final : public RowDef<TILE_ROW_SIZE, true> {
  public:
    i32 GetParamBF() const override { return At(17); }
    i32 GetParamG() const override { return At(29); }
    i32 GetTileKind() const override { return At(33); }
    i32 GetParamBD() const override { return At(37); }
    i32 GetParamBE() const override { return At(41); }
    // The terrain value that tiles read directly.
    i32 TerrainValue() const { return At(13); }
};

// Fifteen 32-bit fields without gaps, from byte 9 to byte 68; field n, counted from 0, is at 9 + 4
// * n, so the speed, n = 5, is at 29.
class BulletDef final : public RowDef<BULLET_ROW_SIZE, true> {
  public:
    i32 GetParamS() const override { return At(9); }
    i32 GetDamage() const override { return At(13); }
    i32 GetParamT() const override { return At(17); }
    i32 GetMovementKind() const override { return At(21); }
    i32 GetParamA() const override { return At(25); }
    i32 GetSpeed() const override { return At(29); }
    i32 GetParamB() const override { return At(33); }
    i32 GetParamC() const override { return At(37); }
    i32 GetParamD() const override { return At(41); }
    i32 GetParamE() const override { return At(45); }
    i32 GetParamP() const override { return At(49); }
    i32 GetParamV() const override { return At(53); }
    i32 GetParamU() const override { return At(57); }
    i32 GetParamY() const override { return At(61); }
    i32 GetShapeScalePercent() const override { return At(65); }
    // The three setters write the offsets that GetDamage, GetSpeed and GetParamV read.
    // WeaponDef::SetValueByKind calls them for kinds 7, 9 and 11, so each pair must keep the same
    // offset.
    void SetDamage(i32 value) override { Put(13, value); }
    void SetBulletSpeed(i32 value) override { Put(29, value); }
    void SetParamV(i32 value) override { Put(53, value); }
};

// The only record class here that keeps something besides its row: the level count, worked out
// when the row is set.
class WeaponDef final : public RowDef<WEAPON_ROW_SIZE, true> {
  public:
    // Replaces the base version in order to recount the levels after each copy; a refused row
    // leaves the old count in place.
    i32 SetRes(const void* source, i32 size) override;
    i32 GetBulletId() const override { return At(WEAPON_BULLET_OFFSET); }
    i32 GetWeaponKind() const override { return At(13); }
    i32 GetParamI() const override { return At(17); }
    i32 GetParamJ() const override { return At(21); }
    i32 GetParamK() const override { return At(25); }
    i32 GetParamL() const override { return At(29); }
    i32 GetParamM() const override { return At(33); }
    i32 GetParamC() const override { return At(37); }
    i32 GetParamN() const override { return At(41); }
    i32 GetParamO() const override { return At(45); }
    i32 GetParamP() const override { return At(49); }
    i32 GetParamQ() const override { return At(53); }
    i32 GetParamR() const override { return At(57); }
    i32 GetManaCost() const override { return At(61); }
    i32 GetParamAG() const override { return At(65); }
    i32 GetWeaponFlags() const override { return At(69); }
    i32 GetParamAH() const override { return At(73); }
    i32 GetTargetMask() const override { return At(77); }
    i32 GetParamAI() const override { return At(81); }
    i32 GetParamAY() const override { return At(85); }
    i32 GetParamAZ() const override { return At(89); }
    i32 GetParamBA() const override { return At(93); }
    i32 GetParamBC() const override { return At(97); }
    u8 GetLevelCount() const override { return levelCount; }
    // Positions count from 0 to GetLevelCount() - 1.
    u8 GetLevelValue(i32 position) const override;
    i32 GetParamBL() const override { return At(105); }
    i32 GetSkeletonId() const override { return At(WEAPON_SKELETON_OFFSET); }
    i32 GetParamBI() const override { return At(113); }
    i32 GetWeaponExtraFlags() const override { return At(117); }
    // These two setters serve kinds 8 and 10 of SetValueByKind and share offsets 33 and 41 with
    // their getters.
    void SetParamM(i32 value) override { Put(33, value); }
    void SetParamN(i32 value) override { Put(41, value); }
    i32 SetValueByKind(i32 kind, i32 value) override;
    i32 GetValueByKind(i32 kind) const override;

  private:
    // Derived from the level bytes of the row and at most 4. It is 0 until a row is set, so
    // GetLevelValue then gives 1 for any position.
    u8 levelCount = 0;
};

// The largest set of fields among these classes. Most are plain 32-bit reads; the weapon slots,
// the build time and the two footprint bytes are handled differently.
class UnitDef final : public RowDef<UNIT_ROW_SIZE, true> {
  public:
    i32 GetSizeClass() const override { return At(9); }
    i32 GetMovementKind() const override { return At(13); }
    i32 GetParamA() const override { return At(17); }
    i32 GetSpeed() const override { return At(21); }
    i32 GetParamB() const override { return At(25); }
    i32 GetParamC() const override { return At(29); }
    i32 GetParamD() const override { return At(33); }
    i32 GetParamE() const override { return At(37); }
    i32 GetParamF() const override { return At(41); }
    i32 GetParamG() const override { return At(45); }
    i32 GetMaxHP() const override { return At(49); }
    i32 GetMaxMP() const override { return At(53); }
    i32 GetParamH() const override { return At(57); }
    // Slots are consecutive 32-bit ids, so index 2 lies 8 bytes past UNIT_WEAPON_IDS_OFFSET. An
    // index outside the slots gives 0 instead of reading a neighbouring field.
    i32 GetWeaponId(i32 index) const override {
        return index >= 0 && index < UNIT_WEAPON_SLOTS ? At(UNIT_WEAPON_IDS_OFFSET + 4 * index) : 0;
    }
    i32 GetShadowId() const override { return At(UNIT_SHADOW_OFFSET); }
    i32 GetParamW() const override { return At(93); }
    i32 GetParamX() const override { return At(105); }
    i32 GetKiCost() const override { return At(109); }
    i32 GetOreCost() const override { return At(113); }
    i32 GetFoodCost() const override { return At(117); }
    i32 GetSelectorId() const override { return At(UNIT_SELECTOR_OFFSET); }
    i32 GetParamZ() const override { return At(125); }
    i32 GetParamAA() const override { return At(129); }
    i32 GetParamAB() const override { return At(133); }
    i32 GetPopulation() const override { return At(137); }
    // The stored value is at byte 141 and is divided by ten while FastProduction is set.
    i32 GetBuildTime() const override;
    i32 GetParamAE() const override { return At(145); }
    i32 GetSightValue() const override { return At(149); }
    i32 GetFlags() const override { return At(153); }
    i32 GetParamAF() const override { return At(157); }
    i32 GetBaseStat() const override { return At(161); }
    i32 GetParamAS() const override { return At(165); }
    i32 GetParamAT() const override { return At(169); }
    i32 GetParamAU() const override { return At(173); }
    i32 GetParamAV() const override { return At(177); }
    i32 GetParamAW() const override { return At(181); }
    i32 GetParamAX() const override { return At(185); }
    i32 GetParamBB() const override { return At(189); }
    // This and the next field are single bytes, at 193 and 194, which is why the 32-bit fields go
    // on at 195.
    u8 GetFootprintKind() const override { return row[193]; }
    u8 GetFootprintFlags() const override { return row[194]; }
    i32 GetAreaLeft() const override { return At(195); }
    i32 GetAreaTop() const override { return At(199); }
    i32 GetAreaRight() const override { return At(203); }
    i32 GetAreaBottom() const override { return At(207); }
    // The footprint edges are the same four fields as the area edges above, at 195 to 210, so the
    // two sets of getters always agree.
    i32 GetFootprintLeft() const override { return At(195); }
    i32 GetFootprintTop() const override { return At(199); }
    i32 GetFootprintRight() const override { return At(203); }
    i32 GetFootprintBottom() const override { return At(207); }
    i32 GetParamBG() const override { return At(211); }
    i32 GetParamBK() const override { return At(215); }
    i32 GetParamBH() const override { return At(219); }
    i32 GetParamBM() const override { return At(223); }
    // The six setters write where their getters read and change the definition's row, so later
    // reads of this record see the new value. SetValueByKind reaches them through kinds 1 to 6, in
    // this order.
    void SetMaxHP(i32 value) override { Put(49, value); }
    void SetMaxMP(i32 value) override { Put(53, value); }
    void SetSpeed(i32 value) override { Put(21, value); }
    void SetKiCost(i32 value) override { Put(109, value); }
    void SetOreCost(i32 value) override { Put(113, value); }
    void SetFoodCost(i32 value) override { Put(117, value); }
    i32 SetValueByKind(i32 kind, i32 value) override;
    i32 GetValueByKind(i32 kind) const override;
};
