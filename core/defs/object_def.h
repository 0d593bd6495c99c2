// The definition interface: every kind of game object is described by a
// fixed-size row of the definitions database, kept in one of twelve record
// classes behind one interface. Fields a class does not carry answer the
// interface's default.
#pragma once

#include "platform/types.h"

// Callers work through ObjectDef pointers from the registry and may ask any getter without knowing
// the record class. The methods fall in three groups: four that a class must supply, getters with
// a default answer, and setters that do nothing unless overridden. A default of 0 cannot be told
// from a stored 0 through the getter alone.
class ObjectDef {
  public:
    virtual i32 GetID() const = 0;
    // Must answer correctly on a freshly made object: Create_Definition compares it with the row's
    // size before it calls SetRes.
    virtual i32 GetResSize() const = 0;
    // Copies the row when size is the class's row size: 1, else 0.
    virtual i32 SetRes(const void* row, i32 size) = 0;
    virtual const char* GetName() const = 0;
    // Getters from here on have a body, so a record class overrides just the fields it carries,
    // and a new getter with a default leaves the existing classes compiling.
    virtual i32 GetSizeClass() const { return 0; }
    virtual i32 GetMovementKind() const { return 0; }
    virtual i32 GetParamA() const { return 0; }
    virtual i32 GetSpeed() const { return 0; }
    virtual i32 GetParamB() const { return 0; }
    virtual i32 GetParamC() const { return 0; }
    virtual i32 GetParamD() const { return 0; }
    virtual i32 GetParamE() const { return 0; }
    virtual i32 GetParamF() const { return 0; }
    virtual i32 GetParamG() const { return 0; }
    virtual i32 GetMaxHP() const { return 0; }
    virtual i32 GetMaxMP() const { return 0; }
    virtual i32 GetParamH() const { return 0; }
    // The default ignores the index. Its answer 0 cannot name a weapon, because id 0 falls in
    // category 0, which holds the TileDef objects.
    virtual i32 GetWeaponId(i32 index) const { return 0; }
    virtual i32 GetBulletId() const { return 0; }
    virtual i32 GetWeaponKind() const { return 0; }
    virtual i32 GetParamI() const { return 0; }
    virtual i32 GetParamJ() const { return 0; }
    virtual i32 GetParamK() const { return 0; }
    virtual i32 GetParamL() const { return 0; }
    virtual i32 GetParamM() const { return 0; }
    virtual i32 GetParamN() const { return 0; }
    virtual i32 GetParamO() const { return 0; }
    virtual i32 GetParamP() const { return 0; }
    virtual i32 GetParamQ() const { return 0; }
    virtual i32 GetParamR() const { return 0; }
    virtual i32 GetManaCost() const { return 0; }
    virtual i32 GetParamS() const { return 0; }
    virtual i32 GetDamage() const { return 0; }
    virtual i32 GetParamT() const { return 0; }
    virtual i32 GetShadowId() const { return 0; }
    virtual i32 GetParamU() const { return 0; }
    virtual i32 GetParamV() const { return 0; }
    virtual i32 GetParamW() const { return 0; }
    virtual i32 GetParamX() const { return 0; }
    virtual i32 GetParamY() const { return 0; }
    virtual i32 GetKiCost() const { return 0; }
    virtual i32 GetOreCost() const { return 0; }
    virtual i32 GetFoodCost() const { return 0; }
    virtual i32 GetSelectorId() const { return 0; }
    virtual i32 GetParamZ() const { return 0; }
    virtual i32 GetParamAA() const { return 0; }
    virtual i32 GetParamAB() const { return 0; }
    virtual i32 GetParamAC() const { return 2; }
    // A percentage, so the neutral default is 100: a size of 40 stays 40 * 100 / 100 = 40, where a
    // default of 0 would scale it to nothing.
    virtual i32 GetShapeScalePercent() const { return 100; }
    virtual i32 GetPopulation() const { return 0; }
    virtual i32 GetBuildTime() const { return 0; }
    virtual i32 GetParamAE() const { return 0; }
    virtual i32 GetSightValue() const { return 0; }
    virtual i32 GetFlags() const { return 0; }
    virtual i32 GetParamAF() const { return 0; }
    virtual i32 GetBaseStat() const { return 0; }
    virtual i32 GetParamAG() const { return 0; }
    virtual i32 GetWeaponFlags() const { return 0; }
    virtual i32 GetParamAH() const { return 0; }
    virtual i32 GetTargetMask() const { return 0; }
    virtual i32 GetParamAI() const { return 0; }
    virtual i32 GetParamAJ() const { return 0; }
    virtual i32 GetParamAK() const { return 0; }
    virtual i32 GetParamAL() const { return 0; }
    virtual i32 GetParamAM() const { return 0; }
    virtual i32 GetParamAN() const { return 0; }
    virtual i32 GetParamAO() const { return 0; }
    virtual i32 GetParamAP() const { return 0; }
    virtual i32 GetParamAQ() const { return 0; }
    virtual i32 GetParamBO() const { return 0; }
    virtual i32 GetParamAS() const { return 0; }
    virtual i32 GetParamAT() const { return 0; }
    virtual i32 GetParamAU() const { return 0; }
    virtual i32 GetParamAV() const { return 0; }
    virtual i32 GetParamAW() const { return 0; }
    virtual i32 GetParamAX() const { return 0; }
    virtual i32 GetParamAY() const { return 0; }
    virtual i32 GetParamAZ() const { return 0; }
    virtual i32 GetParamBA() const { return 0; }
    virtual i32 GetParamBB() const { return 0; }
    virtual i32 GetParamBC() const { return 0; }
    virtual u8 GetLevelCount() const { return 0; }
    virtual u8 GetLevelValue(i32 position) const { return 0; }
    // Here the default is -1, which keeps a class without a tile kind distinct from a kind of 0.
    virtual i32 GetTileKind() const { return -1; }
    virtual i32 GetParamBD() const { return -1; }
    virtual i32 GetParamBE() const { return -1; }
    virtual i32 GetParamBF() const { return 0; }
    virtual i32 GetAreaLeft() const { return 0; }
    virtual i32 GetAreaTop() const { return 0; }
    virtual i32 GetAreaRight() const { return 0; }
    virtual i32 GetAreaBottom() const { return 0; }
    // The return type is unsigned, so 255, the largest u8, takes the place that -1 has in
    // GetTileKind.
    virtual u8 GetFootprintKind() const { return 255; }
    virtual u8 GetFootprintFlags() const { return 0; }
    virtual i32 GetFootprintLeft() const { return 0; }
    virtual i32 GetFootprintTop() const { return 0; }
    virtual i32 GetFootprintRight() const { return 0; }
    virtual i32 GetFootprintBottom() const { return 0; }
    virtual i32 GetParamBG() const { return 0; }
    virtual i32 GetParamBH() const { return 0; }
    virtual i32 GetParamBI() const { return 0; }
    virtual i32 GetParamBN() const { return 0; }
    virtual i32 GetParamBJ() const { return 0; }
    // Value selectors: 1..6 a unit's max HP, max MP, speed, Ki, Ore and food
    // cost; 7..11 a weapon's bullet damage, range, bullet speed, reload and
    // bullet impact.
    virtual i32 SetValueByKind(i32 kind, i32 value) { return 0; }
    // Takes the same selectors as SetValueByKind. The default answers 0 for every kind, so 0 may
    // mean an unsupported selector as well as a value of 0.
    virtual i32 GetValueByKind(i32 kind) const { return 0; }
    // The empty body drops the value without a report: after SetMaxHP(500) on a class that does
    // not override it, GetMaxHP answers what it did before.
    virtual void SetMaxHP(i32 value) {}
    virtual void SetMaxMP(i32 value) {}
    virtual void SetSpeed(i32 value) {}
    virtual void SetKiCost(i32 value) {}
    virtual void SetOreCost(i32 value) {}
    virtual void SetFoodCost(i32 value) {}
    virtual void SetDamage(i32 value) {}
    virtual void SetParamM(i32 value) {}
    // No getter of the matching name exists in this interface; the bullet speed is read through
    // selector 9 of GetValueByKind.
    virtual void SetBulletSpeed(i32 value) {}
    virtual void SetParamN(i32 value) {}
    virtual void SetParamV(i32 value) {}
    virtual i32 GetParamBK() const { return 0; }
    virtual i32 GetParamBL() const { return 0; }
    // FindSkeletonIndex gives 0 no special treatment: passing this default on finds nothing unless
    // a record has id 0.
    virtual i32 GetSkeletonId() const { return 0; }
    virtual i32 GetWeaponExtraFlags() const { return 0; }
    virtual i32 GetParamBM() const { return 0; }

  protected:
    // Protected and not virtual, so delete through an ObjectDef pointer does not compile.
    // Create_Definition gives back the raw block on failure instead, so other memory owned by a
    // record class would not be released there.
    ~ObjectDef() = default;
};

// While on, build and research times read as a tenth of their stored values.
extern i32 FastProduction;
extern i32 FastResearch;
