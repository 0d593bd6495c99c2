// A weapon that is also a map object: a hero's special weapon, or any weapon
// of definition kind 2..4. Carried, it works as any weapon; dropped, it lies
// on the map where units can pick it up, turning slowly, and an uncharged
// one vanishes after 900 ticks. It lives in the instance table, counts its
// own references and is saved as an object of its own.
#pragma once

#include "units/weapon/weapon.h"

class Motion;
class Shape;

constexpr i32 JOB_VISUAL_WEAPON_GROUND = 1950;
// The lifeState values of a map weapon.
constexpr i32 MAP_WEAPON_ON_GROUND = 0;
constexpr i32 MAP_WEAPON_DESTROYED = 1;
constexpr i32 MAP_WEAPON_CARRIED = 2;
constexpr i32 MAP_WEAPON_LIFETIME = 900;

// The instance index of the object under the player's cursor (-1 none); a
// map weapon there is drawn with an outline.
extern i32 Highlighted_Instance;

class VisualWeapon : public Weapon {
  public:
    // A new weapon in the instance table, with its motion and shape.
    explicit VisualWeapon(i32 id);
    // The loader's empty object: no motion, shape or instance index.
    struct ForLoading {};
    VisualWeapon(i32 id, ForLoading);
    ~VisualWeapon() override;

    void UpdateDrawRect() override;
    i32 DoSL(SaveLoadManager* s) override;
    i32 SL(SaveLoadManager* s) override;
    i32 AfterLoad() override;
    i32 AddRef(i32 uniqNum, u32 info) override;
    i32 Release(i32 uniqNum, u32 info) override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    i32 DrawSimple() override { return 0; }
    i32 GetFrameCount() override { return 1; }
    i32 SetAction(i32 row) override;
    i32 SetMotion(Shape* s) override;
    Shape* GetShape() override { return shape; }
    Motion* GetMotionTable() override { return motion; }
    void SetHeading(float a) override { heading = a; }
    float GetHeading() override { return heading; }
    i32 IsWeapon() override { return 1; }
    i32 Place(u32 xy, i32 newZ) override;
    i32 Destroy() override;
    i32 RemoveIfInserted() override;
    u32* GetDrawUL(u32* out) override;
    u32* GetDrawLR(u32* out) override;
    u32* CalcDrawUL(u32* out) override;
    u32* CalcDrawLR(u32* out) override;
    i32 Insert2Map() override;
    i32 RemoveFromMap() override;
    i32 SetPosition(u32 xy, i32 newZ) override;
    i32 InstanceIndex() override { return instanceIndex; }
    i32 GetOccupyRect(u32* ul, u32* lr) override;
    i32 GetTeam() override;
    i32 GetLifeState() override { return lifeState; }
    void SetLifeState(i32 v) override { lifeState = v; }
    i32 GetDrawY() override { return y + 2; }
    i32 IsInserted() override { return inMap; }
    i32 SetDrawValue(i32 v) override {
        drawValue = v;
        return 1;
    }
    i32 GetDrawValue() override { return drawValue; }
    i32 IsDrawable() override { return 1; }
    i32 GetChargeFlags() override { return static_cast<i32>(chargeFlags); }
    void SetChargeFlags(i32 bits) override { chargeFlags |= static_cast<u32>(bits); }
    void ClearChargeFlags(i32 bits) override { chargeFlags &= ~static_cast<u32>(bits); }
    i32 TestChargeFlags(i32 bits) override;

    i32 SetOwner(K2Object* unit) override;
    void MarkDefault() override { defaultMark = 1; }
    void ClearDefault() override { defaultMark = 0; }
    i32 IsDefault() override { return defaultMark == 1 ? 1 : 0; }

    i32 GetRefCount() override { return refCount; }
    i32 DropTick() const { return dropTick; }
    // The carrier's slot read by the last load.
    i32 SavedSlot() const { return slotIndex; }
    Task* GroundTask() const { return groundTask; }

    // The ground task's job: every 4 ticks while the weapon lies on the map.
    static i32 GroundJob(Task* task);

  private:
    void Take_Motion();
    void Box(u32* ul, u32* lr);
    i32 SL_Body(SaveLoadManager* s);

    Motion* motion = nullptr;
    u32 cellUL = 0;
    u32 cellLR = 0;
    u8 inMap = 0;
    i16 instanceIndex = -1;
    i32 refCount = 1;
    i32 slotIndex = 0;
    Shape* shape = nullptr;
    u32 drawUL = 0;
    u32 drawLR = 0;
    i32 lifeState = MAP_WEAPON_ON_GROUND;
    i32 drawValue = 0;
    float heading = 1.5707964f;
    i32 dropTick = -1;
    Task* groundTask = nullptr;
    i32 savedGroundTask = -1;
    u32 chargeFlags = 0;
    u8 defaultMark = 0;
};

// The loader's empty map weapon of a definition id: null (reported) for a
// definition that is no map weapon; a missing definition is fatal.
K2Object* MakeVisualWeapon(u16 id);
// Registers the ground job, the loader's factory and the load's check of
// the carried weapons' slots.
i32 Install_Visual_Weapon();
void Install_Map_Weapon_Load_Check();
// The load's check: 1 when every loaded carried map weapon's slot is free
// in its carrier's set and claimed by it alone.
i32 Map_Weapon_Slots_Free();
