// A map weapon's life as a map object: its place on the object grid, its
// references, the ground task that turns it and ends an unclaimed one.
#include "units/weapon/visual_weapon.h"

#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/object/object_grid.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shape/shape.h"
#include "core/shell/game_info.h"
#include "core/shell/game_players.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "units/motion/motion.h"
#include "units/motion/motion_cache.h"

i32 Highlighted_Instance = -1;

namespace {
constexpr u32 GROUND_FIRST_DELAY = 2;
constexpr u32 GROUND_STEP = 4;
// Radians per step of 4 ticks: a full turn takes about 126 steps, or some 500 ticks.
constexpr float GROUND_TURN = 0.05f;
constexpr u32 REF_GROUND_END = 99990010;

i32 Cell_Of(i32 v) {
    return v / OBJECT_CELL_SIZE;
}
}  // namespace

VisualWeapon::VisualWeapon(i32 weaponId) : Weapon(weaponId) {
    Take_Motion();
    instanceIndex = static_cast<i16>(New_Instance(this));
}

// The index stays -1 until the saved body has been read and checked, so deleting a half-loaded
// weapon unregisters nothing.
VisualWeapon::VisualWeapon(i32 weaponId, ForLoading) : Weapon(weaponId) {}

VisualWeapon::~VisualWeapon() {
    if (instanceIndex != -1) RemoveFromInstTbl(instanceIndex);
}

void VisualWeapon::Take_Motion() {
    ObjectDef* d = GetDefinition();
    motion = nullptr;
    shape = nullptr;
    if (!d) return;
    // Holds a name of up to 11 characters with the extension and the closing zero; a longer one is
    // cut off by snprintf.
    char file[16];
    std::snprintf(file, sizeof file, "%s.MOT", d->GetName());
    motion = Get_Motion(id, file);
    if (motion) shape = motion->GetShape(1, 1, 1);
}

i32 VisualWeapon::AddRef(i32, u32) {
    return ++refCount;
}

// The weapon must be off the map before its last reference goes. One in the instance table is
// handed over for later deletion, one outside it is deleted on the spot, so a caller must not
// touch the weapon after a result of 0.
i32 VisualWeapon::Release(i32, u32 info) {
    --refCount;
    if (refCount < 0) Report_System_Error(343761, "invalid reference count = [%d]\n", refCount);
    if (refCount > 0) return refCount;
    if (inMap)
        Report_System_Error(387362, "VisualWeapon::Release still in map, ID(%d) info %u\n", ID(),
                            info);
    if (instanceIndex != -1)
        DeleteObjectLater(this);
    else
        delete this;
    return 0;
}

// A row without a shape leaves the present one in place and answers 0, so a failed change never
// takes the shape away.
i32 VisualWeapon::SetAction(i32 row) {
    Shape* s = motion ? motion->GetShape(row, 1, 1) : nullptr;
    if (s) shape = s;
    return s ? 1 : 0;
}

i32 VisualWeapon::SetMotion(Shape* s) {
    if (s) shape = s;
    return s ? 1 : 0;
}

// Callers check for a shape first; the frame box is relative to the weapon's position.
void VisualWeapon::Box(u32* ul, u32* lr) {
    const ShapeBox b = shape->GetFrameBox();
    *ul = Pack_XY(x + b.left, y + b.top);
    *lr = Pack_XY(x + b.right, y + b.bottom);
}

void VisualWeapon::UpdateDrawRect() {
    if (!shape || !inMap) return;
    Box(&drawUL, &drawLR);
    // Both corners are the cell of the position itself, however far the drawn box reaches into
    // neighbouring cells.
    cellUL = cellLR = Pack_XY(Cell_Of(x), Cell_Of(y));
}

// Answers in grid cells, as GetDrawLR does, while CalcDrawUL and CalcDrawLR answer in map
// coordinates.
u32* VisualWeapon::GetDrawUL(u32* out) {
    *out = cellUL;
    return out;
}

u32* VisualWeapon::GetDrawLR(u32* out) {
    *out = cellLR;
    return out;
}

u32* VisualWeapon::CalcDrawUL(u32* out) {
    if (!shape)
        Report_System_Error(2053642, "VisualWeapon::CalcDrawUL no shape, ID() = %d\n", ID());
    Box(&drawUL, &drawLR);
    *out = drawUL;
    return out;
}

u32* VisualWeapon::CalcDrawLR(u32* out) {
    if (!shape)
        Report_System_Error(2053643, "VisualWeapon::CalcDrawLR no shape, ID() = %d\n", ID());
    Box(&drawUL, &drawLR);
    *out = drawLR;
    return out;
}

i32 VisualWeapon::GetOccupyRect(u32* ul, u32* lr) {
    if (!shape) {
        *ul = *lr = Pack_XY(x, y);
        return 1;
    }
    Box(ul, lr);
    return 1;
}

i32 VisualWeapon::Insert2Map() {
    if (!shape) return 0;
    if (inMap)
        Report_System_Error(21235, "Already Inserted in VisualWeapon::Insert2Map(%d) (%d,%d,%d)\n",
                            ID(), x, y, z);
    Map_Object_Grid.Insert(Cell_Of(x), Cell_Of(y), this);
    // Must be set before UpdateDrawRect, which does nothing for a weapon that is not in the map.
    inMap = 1;
    UpdateDrawRect();
    return 1;
}

i32 VisualWeapon::RemoveFromMap() {
    if (!inMap)
        Report_System_Error(6654337, "Not Inserted in VisualWeapon::RemoveFromMap(%d) (%d,%d,%d)\n",
                            ID(), x, y, z);
    // The cell is worked out from the present position, so an inserted weapon must be moved
    // through SetPosition; changing x or y directly would make this look in the wrong cell.
    Map_Object_Grid.Remove(Cell_Of(x), Cell_Of(y), this);
    inMap = 0;
    drawValue = 0;
    return 1;
}

i32 VisualWeapon::SetPosition(u32 xy, i32 newZ) {
    return Map_Object_Grid.SetPosition(this, &x, &y, &z, xy, newZ, shape && inMap);
}

// Takes the weapon off the map but gives up no reference; GroundJob does that after calling this.
i32 VisualWeapon::Destroy() {
    if (inMap) RemoveFromMap();
    lifeState = MAP_WEAPON_DESTROYED;
    return 1;
}

i32 VisualWeapon::RemoveIfInserted() {
    if (inMap) RemoveFromMap();
    return 1;
}

i32 VisualWeapon::Place(u32 xy, i32 newZ) {
    i32 px = Packed_X(xy);
    i32 py = Packed_Y(xy);
    Map_Object_Grid.Clamp(&px, &py);
    K2Object::Place(Pack_XY(px, py), newZ);
    // The argument is passed as a K2Object pointer because GroundJob and the check in AfterLoad
    // read it back as that type. If no task can be had, the weapon is already placed but its state
    // and drop tick stay as they were.
    groundTask = AddTask(GroundJob, static_cast<K2Object*>(this), nullptr, GROUND_FIRST_DELAY);
    if (!groundTask) return 0;
    lifeState = MAP_WEAPON_ON_GROUND;
    dropTick = static_cast<i32>(GameTick);
    return 1;
}

// Without a neutral team a map weapon answers team 0.
i32 VisualWeapon::GetTeam() {
    GameInfoManager* gim = GetGameInfoManager();
    Team* neutral = gim ? gim->FindNeutralTeam() : nullptr;
    return neutral ? neutral->Number() : 0;
}

// All the asked bits must be set: with flags 0x20, asking for 0x60 gives 0. Asking for no bits
// gives 1.
i32 VisualWeapon::TestChargeFlags(i32 bits) {
    const u32 b = static_cast<u32>(bits);
    return (chargeFlags & b) == b ? 1 : 0;
}

i32 VisualWeapon::SetOwner(K2Object* unit) {
    Weapon::SetOwner(unit);
    if (!unit) return 0;
    // This also ends a running ground task, which sees the new state at its next step. Clearing
    // the owner leaves the state alone, and Place sets it back to lying on the ground.
    lifeState = MAP_WEAPON_CARRIED;
    return 1;
}

// An uncharged weapon on the ground goes once 900 ticks have passed since
// its drop; a charged one turns for ever. The task holds no reference of
// its own: it gives back the weapon set's last one when it ends the weapon.
i32 VisualWeapon::GroundJob(Task* task) {
    auto* o = static_cast<K2Object*>(task->firstArg);
    auto* w = o ? dynamic_cast<VisualWeapon*>(o) : nullptr;
    if (!w) return 0;
    if (w->lifeState != MAP_WEAPON_ON_GROUND) {
        w->groundTask = nullptr;
        return 0;
    }
    // The age must exceed 900. Dropped at tick 1000, the weapon is stepped at 1002, 1006 and so
    // on; at 1898 it is 898 old and stays, at 1902 it is 902 old and goes. Charges do not move the
    // drop tick, so an old weapon that loses them goes at the next step.
    if (w->chargeFlags == 0 && static_cast<i32>(GameTick) - w->dropTick > MAP_WEAPON_LIFETIME)
        w->Destroy();
    else
        w->heading += GROUND_TURN;
    if (w->lifeState == MAP_WEAPON_DESTROYED) {
        // Cleared before the release, since the weapon may be deleted by it.
        w->groundTask = nullptr;
        w->Release(0, REF_GROUND_END);
        return 0;
    }
    task->due += GROUND_STEP;
    return 1;
}

K2Object* MakeVisualWeapon(u16 id) {
    ObjectDef* d = Find_Definition(id);
    if (!d) Report_System_Error(875218234, "Load_Definition ERROR(%d) in Create_Weapon", id);
    const i32 kind = d->GetWeaponKind();
    // A saved object that names another weapon fails the load.
    if (kind < 2 || kind > 4) return nullptr;
    // The loading form takes no new table index; the saved body brings the index and then fetches
    // the motion.
    return new VisualWeapon(id, VisualWeapon::ForLoading{});
}

i32 Install_Visual_Weapon() {
    K2Object_Factories.MakeVisualWeapon = MakeVisualWeapon;
    Install_Map_Weapon_Load_Check();
    return Register_Job(JOB_VISUAL_WEAPON_GROUND, VisualWeapon::GroundJob);
}
