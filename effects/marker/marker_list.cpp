// The list of live markers, the mission scripts' calls that fill and empty
// it, and the shell's and the fog's access to it.
#include "core/instance/instance_table.h"
#include "core/shell/shell_hooks.h"
#include "effects/marker/marker_fximg.h"
#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "world/fog/fog_hooks.h"

MarkerFXImg* MarkerList[MARKER_SLOTS] = {};

namespace {
constexpr u32 REF_MARKER_DISCARDED = 99991201;

// Halves are cut off: corners (10, 20) and (15, 41) give (12, 30).
u32 Midpoint(u32 c1, u32 c2) {
    return Pack_XY((Point_X(c1) + Point_X(c2)) / 2, (Point_Y(c1) + Point_Y(c2)) / 2);
}

i32 Create(u16 markerId, u32 xy, i32 atZ, i32 newCode, i32 startCode, i32 shown = 1) {
    auto* m = new MarkerFXImg(markerId, 1);
    if (!m) Report_System_Error(newCode, "%s", "");
    // Any non-zero argument becomes 1, because MarkerFXImg::SL refuses a loaded flag above 1.
    m->fogShown = shown ? 1 : 0;
    // The slot is taken before the start, so a marker that finds the list full is dropped without
    // ever starting. The result is still 1, and callers cannot tell the two cases apart by it.
    if (!Marker_AddToList(m)) {
        m->Destroy();
        m->Release(0, REF_MARKER_DISCARDED);
        return 1;
    }
    if (!m->Start(xy, atZ, 1, 0, 1, FXIMG_PLAY_ONCE, 1)) Report_System_Error(startCode, "%s", "");
    return 1;
}
}  // namespace

// Only the slots are emptied; the markers themselves are neither stopped nor released.
i32 Marker_ClearList() {
    for (MarkerFXImg*& m : MarkerList) m = nullptr;
    return 1;
}

// Duplicates are not looked for: adding a marker twice takes two slots.
i32 Marker_AddToList(MarkerFXImg* marker) {
    for (MarkerFXImg*& m : MarkerList)
        if (!m) {
            m = marker;
            return 1;
        }
    return 0;
}

i32 Marker_CreateAtPoint(u32 xy, i32 atZ) {
    return Create(MARKER_VISIBLE_ID, xy, atZ, 99776544, 88865565);
}

i32 Marker_CreateAtLocation(u32 corner1, u32 corner2) {
    return Marker_CreateAtPoint(Midpoint(corner1, corner2), MARKER_LOCATION_Z);
}

i32 Marker_CreateAt(u32 corner1, u32 corner2, i32 shown) {
    return Create(MARKER_PLAIN_ID, Midpoint(corner1, corner2), MARKER_LOCATION_Z, 997744, 8865565,
                  shown);
}

i32 Marker_RemoveAt(u32 corner1, u32 corner2) {
    for (MarkerFXImg*& m : MarkerList) {
        if (!m || m->ID() != MARKER_PLAIN_ID) continue;
        i16 p[3];
        m->GetPosition(p);
        // Only x and y decide; the height in p[2] is ignored.
        if (!Rect_HasPoint(corner1, corner2, Pack_XY(p[0], p[1]))) continue;
        // The marker ends at its next step, but its slot is free at once, so the scripts can no
        // longer find it.
        m->RequestStop();
        m = nullptr;
    }
    return 1;
}

// A marker already removed but not yet ended stays out of the list.
i32 Marker_RelinkAfterLoad() {
    // The list must be empty at this point, since old entries would keep their slots and listed
    // markers would be added again. Slots follow the instance order, which may differ from the
    // order before the save.
    if (!InstTbl) return 1;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || o->GetMajorType() != MAJOR_MARKERFXIMG || o->GetLifeState() == LIFE_DEAD)
            continue;
        auto* m = static_cast<MarkerFXImg*>(o);
        if (!m->StopRequested()) Marker_AddToList(m);
    }
    return 1;
}

void Install_Markers() {
    Shell_Hooks.Marker_ClearList = [](i32) { return Marker_ClearList(); };
    Shell_Hooks.Marker_RelinkAfterLoad = [](i32) { return Marker_RelinkAfterLoad(); };
    // The fog sees only markers whose flag is set; an unshown plain marker stays in the list, so
    // Marker_RemoveAt still finds it.
    Fog_Hooks.forEachMarker = [](FogVisitFn visit) {
        for (MarkerFXImg* m : MarkerList)
            if (m && m->fogShown) visit(m);
    };
}
