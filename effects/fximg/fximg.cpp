// Making an image effect and its start operations.
#include "effects/fximg/fximg.h"

#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/object/object_grid.h"
#include "core/shell/game_info.h"
#include "core/shell/game_players.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"
#include "units/motion/motion.h"
#include "units/motion/motion_cache.h"
#include "units/unit/unit_hooks.h"

namespace {
constexpr i32 REF_START = 99998367;
constexpr i32 REF_ATTACHED = 99991003;
constexpr i32 REF_OVERLAY = 99991002;
// Effects started on an owner take their first step after this delay, where Start_With schedules
// with 0.
constexpr u32 OWNED_FIRST_DELAY = 2;
constexpr u16 SHADOW_STYLE_OWNER = 1514;
constexpr i32 ORE_SITE_Z = 50;
constexpr float SMALL_OVERLAY_SCALE = 0.8f;

// The ore kinds, which their own shimmer lights.
bool Is_Ki_Ore(i32 id) {
    return id >= 1556 && id <= 1559;
}

bool Small_Overlay_Owner(i32 id) {
    return id == 1506 || id == 1551 || id == 1548;
}

// Packs red into the lowest byte, then green, then blue: 255, 128, 0 gives 0x0080FF. Without the
// hook, or when it fails, the result is 0, the same as for black.
i32 Team_Tint(i32 team) {
    u8 rgb[3] = {0, 0, 0};
    if (!Unit_Hooks.teamColour || !Unit_Hooks.teamColour(team, rgb)) return 0;
    return static_cast<i32>(u32(rgb[0]) | u32(rgb[1]) << 8 | u32(rgb[2]) << 16);
}

// Falls back to team 0 while there is no game info or no local team.
i32 Local_Team() {
    GameInfoManager* g = GetGameInfoManager();
    return g && g->localTeam ? g->localTeam->Number() : 0;
}

u32 Owner_Place(K2Object* o, i16* at) {
    o->GetPosition(at);
    return Pack_XY(at[0], at[1]);
}
}  // namespace

FXImg::FXImg(u16 definitionId, i32 registerFlag) {
    id = definitionId;
    definition = Find_Definition(definitionId);
    if (!definition)
        Report_System_Error(13000, "Load_Definition Error in FXImg::FXImg(%d)\n", definitionId);
    Take_Motion();
    stepInterval = definition->GetParamAC();
    info.deltaSize = info.deltaRed = info.deltaGreen = info.deltaBlue = info.deltaIntensity = 1.0f;
    if (registerFlag) instanceIndex = static_cast<i16>(New_Instance(this));
}

// An index of -1 means the effect was never entered in the instance table, so there is nothing to
// remove.
FXImg::~FXImg() {
    if (instanceIndex != -1) RemoveFromInstTbl(instanceIndex);
}

void FXImg::Take_Motion() {
    char name[64];
    std::snprintf(name, sizeof name, "%s.MOT", definition->GetName());
    motion = Get_Motion(id, name);
}

// The shape is looked up before any field changes, so a missing cut answers 0 and leaves the old
// action, minor row and shape in place.
i32 FXImg::SetMotionCut(i32 actionRow, i32 minorRow) {
    Shape* s = motion ? motion->GetShape(actionRow, minorRow, 1) : nullptr;
    if (!s) return 0;
    action = actionRow;
    minor = static_cast<u8>(minorRow);
    shape = nullptr;  // a new cut starts at frame 0 even on the same shape
    return SetMotion(s);
}

i32 FXImg::SetAction(i32 actionRow) {
    return SetMotionCut(actionRow, 1);
}

i32 FXImg::Start(u32 xy, i32 atZ, i32 actionRow, u8 mode, u8 minorRow, u8 play, i32 param) {
    return Start_With(Job, xy, atZ, actionRow, mode, minorRow, play, param);
}

i32 FXImg::Start_Local(u32 xy, i32 atZ, i32 actionRow, u8 mode, u8 minorRow, u8 play, i32 param) {
    return Start_With(Local_Job, xy, atZ, actionRow, mode, minorRow, play, param);
}

// The task is scheduled first, so a failure returns before any field is set or reference taken. An
// owner has to be set before this call, as its reference is taken here. The result of SetMotionCut
// is not checked: a missing cut does not stop the start.
i32 FXImg::Start_With(JobFn job, u32 xy, i32 atZ, i32 actionRow, u8 mode, u8 minorRow, u8 play,
                      i32 param) {
    if (!AddTask(job, static_cast<K2Object*>(this), nullptr, 0)) return 0;
    drawMode = mode;
    running = FXIMG_RUNNING;
    SetMotionCut(actionRow, minorRow);
    // A fading loop counted 0 would divide by zero and never end: it plays once.
    if (play == FXIMG_PLAY_LOOP_FADE && param < 1) param = 1;
    counter = parameter = param;
    playMode = play;
    if (owner) owner->AddRef(0, REF_START);
    return Place(xy, atZ);
}

i32 FXImg::StartWithOwner(u32 xy, i32 atZ, i32 actionRow, K2Object* o, u8 trigger) {
    if (!AddTask(Job, static_cast<K2Object*>(this), nullptr, OWNED_FIRST_DELAY)) return 0;
    triggerFrame = trigger;
    // Set only once the task exists, so when scheduling fails the caller still holds the reference
    // it meant to hand over.
    owner = o;
    running = FXIMG_RUNNING;
    SetAction(actionRow);
    return Place(xy, atZ);
}

// The object must not be null, as it is used unchecked. Its reference is taken only after the task
// is scheduled, so that failure leaves nothing to give back.
i32 FXImg::StartAttached(K2Object* o, i32 mask) {
    if (!AddTask(Attached_Job, static_cast<K2Object*>(this), nullptr, OWNED_FIRST_DELAY)) return 0;
    renderOption1 = renderOption2 = renderOption4 = 1;
    owner = o;
    o->AddRef(0, REF_ATTACHED);
    if (Is_Ki_Ore(o->ID())) renderOption1 = 0;
    running = FXIMG_RUNNING;
    drawMode = o->ID() == SHADOW_STYLE_OWNER ? FXIMG_DRAW_SHADOW : 1;
    SetAction(2);
    // Set before Place, so that GetDrawY already answers y + 1 while the effect is being placed.
    attached = 1;
    effectMask = mask;
    stopValue = 0;
    // The tint follows the local player's team here, whereas StartStructOverlay uses the owner's
    // team.
    teamColour = Team_Tint(Local_Team());
    i16 at[3];
    const u32 xy = Owner_Place(o, at);
    return Place(xy, at[2] + 1);
}

// Index 0 plays minor row 1 of action 1 and may start a second effect with index 1, which plays
// minor row 2. Only index 0 starts another, so the recursion ends after one level.
i32 FXImg::StartStructOverlay(K2Object* o, u8 index) {
    const i32 ownerId = o->ID();
    const bool ore = Is_Ki_Ore(ownerId) || o->IsOreSite();
    // Ore owners start 2 to 9 ticks late, so that shimmers begun together can step apart: a draw
    // of 13 gives 13 % 8 = 5 and a delay of 7. Other owners use the plain delay and draw no random
    // number.
    const u32 delay = OWNED_FIRST_DELAY + (ore ? static_cast<u32>(GameRandom() % 8) : 0);
    if (!AddTask(Overlay_Job, static_cast<K2Object*>(this), nullptr, delay)) return 0;
    renderOption1 = renderOption2 = renderOption4 = 1;
    owner = o;
    o->AddRef(0, REF_OVERLAY);
    if (Is_Ki_Ore(ownerId)) renderOption1 = 0;
    if (Small_Overlay_Owner(ownerId)) SetScale(SMALL_OVERLAY_SCALE, SMALL_OVERLAY_SCALE);
    running = FXIMG_RUNNING;
    drawMode = ownerId == SHADOW_STYLE_OWNER || Is_Ki_Ore(ownerId) ? FXIMG_DRAW_SHADOW : 1;
    if (index == 0) {
        SetAction(1);
        // The second effect needs its own minor row, so it is made only when action 1 has at least
        // two.
        if (motion && motion->GetMinorCount(1) >= 2 && id != 0) {
            auto* second = new FXImg(id, 1);
            if (!second)
                Report_System_Error(
                    786024, "new FXImg(%d) ERROR in FXImg::StartStructOverlay(%d)\n", id, ownerId);
            if (!second->StartStructOverlay(o, 1)) delete second;
        }
    } else {
        SetMotionCut(1, index + 1);
    }
    teamColour = Team_Tint(o->GetTeam());
    attached = 1;
    i16 at[3];
    const u32 xy = Owner_Place(o, at);
    // Only the ore ids of Is_Ki_Ore are raised by 50; an owner that is an ore site by IsOreSite
    // alone keeps its own height.
    return Place(xy, at[2] + (Is_Ki_Ore(ownerId) ? ORE_SITE_Z : 0));
}

// Positions are not clamped to the map. The cells are the ones the effect
// was placed in and is removed from at its end: a cell off the map (any
// negative one) is neither left nor entered, and a small negative coordinate
// shares cell 0 with the first 64 pixels.
i32 FXImg::SetPosition(u32 xy, i32 newZ) {
    // The low half is x and the high half is y, both read as signed: 0x0014FFFF gives x = -1 and y
    // = 20.
    const i16 nx = static_cast<i16>(xy & 0xFFFF);
    const i16 ny = static_cast<i16>(xy >> 16);
    // Answers 1 when nothing moved and 2 after a move, except that a move without a shape also
    // answers 1.
    if (nx == x && ny == y && newZ == z) return 1;
    // The old cell is worked out before x and y are overwritten, since the grid entry has to be
    // removed from the cell it was made in.
    const i32 oldColumn = MapObjectGrid::CellOf(x);
    const i32 oldRow = MapObjectGrid::CellOf(y);
    x = nx;
    y = ny;
    z = static_cast<i16>(newZ);
    if (!shape) return 1;
    const i32 column = MapObjectGrid::CellOf(x);
    const i32 row = MapObjectGrid::CellOf(y);
    // Moves inside one cell leave the grid alone: x from 70 to 100 stays in column 1, while 60 to
    // 70 crosses from column 0 to 1.
    if (column == oldColumn && row == oldRow) return 2;
    // An effect that is not in the map has no grid entry to move; inserting one here would list it
    // before it is placed.
    if (!inMap) return 2;
    Map_Object_Grid.Remove(oldColumn, oldRow, this);
    Map_Object_Grid.Insert(column, row, this);
    return 2;
}
