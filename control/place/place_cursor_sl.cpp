// The placement cursor in a saved game. The mask, edges and ghost are not
// saved: a load rebuilds them from the structure's definition, so that a
// placement saved while active goes on with the footprint it had.
#include "control/place/place_cursor.h"
#include "control/place/place_kinds.h"
#include "core/defs/definitions.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"

namespace {

// The state a stream carries, read whole before any of it is taken.
struct SavedPlaceCursor {
    i32 builder, structureId, active;
    u32 drawTopLeft, drawBottomRight;
    i16 x, y, cellX, cellY;
    i16 areaLeft, areaTop, areaRight, areaBottom;
    u8 spare;
    i32 result;
};

i32 Transfer_Saved(SaveLoadManager* s, SavedPlaceCursor* p) {
    return s->SL4(&p->builder) && s->SL4(&p->structureId) && s->SL4(&p->active) &&
           s->SL4(&p->drawTopLeft) && s->SL4(&p->drawBottomRight) && s->SL2(&p->x) &&
           s->SL2(&p->y) && s->SL2(&p->cellX) && s->SL2(&p->cellY) && s->SL2(&p->areaLeft) &&
           s->SL2(&p->areaTop) && s->SL2(&p->areaRight) && s->SL2(&p->areaBottom) &&
           s->SL1(&p->spare) && s->SL4(&p->result);
}

// A builder that is none or a live object, a structure that is none or
// defined, an active flag of 0 or 1, and an active placement with both.
bool Saved_Valid(const SavedPlaceCursor& p) {
    if (p.builder != -1 && !PlaceObjectAt(p.builder)) return false;
    if (p.structureId != 0 && !Find_Definition(p.structureId)) return false;
    if (p.active != 0 && p.active != 1) return false;
    return !p.active || (p.builder != -1 && p.structureId != 0);
}

}  // namespace

i32 PlaceCursor::SL(SaveLoadManager* s) {
    SavedPlaceCursor p{builder, structureId, active,     drawTopLeft, drawBottomRight,
                       x,       y,           cellX,      cellY,       areaLeft,
                       areaTop, areaRight,   areaBottom, spare,       result};
    if (!Transfer_Saved(s, &p)) return 0;
    if (!s->IsLoading()) return 1;
    if (!Saved_Valid(p)) return 0;
    if (p.structureId != 0 && !Load_Footprint(p.structureId)) return 0;
    builder = p.builder;
    structureId = p.structureId;
    active = p.active;
    drawTopLeft = p.drawTopLeft;
    drawBottomRight = p.drawBottomRight;
    x = p.x;
    y = p.y;
    cellX = p.cellX;
    cellY = p.cellY;
    areaLeft = p.areaLeft;
    areaTop = p.areaTop;
    areaRight = p.areaRight;
    areaBottom = p.areaBottom;
    spare = p.spare;
    result = p.result;
    ghost = structureId != 0 ? PlaceGhostShape(structureId) : nullptr;
    return 1;
}
