// The fog grid's lifetime and its structure memory.
#include "world/fog/fog_grid.h"

#include "world/fog/fog.h"

FogGrid* Fog_Grid = nullptr;
i32 FogRevealFlag = 0;
Shape* Fog_Shape = nullptr;

void FogGrid::OnUnitEvent(const GmEvent* event) {}

i32 FogGrid::FindRememberedStructure(i32 cx, i32 cy, i32 mode, u32* cell) {
    return 0;
}

i32 Fog_LoadShape() {
    return 1;
}
void Fog_FreeShape() {}
void Fog_Create(i32 w, i32 h, i32 noTask) {}
void Fog_Free() {}
i32 Fog_MarkSight(u32 xy, i32 index) {
    return 1;
}
void Fog_Recompute() {}
void Fog_Draw(u32 clipUL, u32 clipLR, u32 origin) {}
Shape* GetStructureFogShape(i32 id) {
    return nullptr;
}
i32 Fog_SL(SaveLoadManager* s) {
    return 1;
}
i32 LocalTeam_CanSeeUnit(K2Object* unit) {
    return 0;
}
void Install_Fog_Hooks() {}
