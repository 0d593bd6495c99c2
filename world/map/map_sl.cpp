// Save block 1000: the map's file name, its view, and every object-grid
// cell's list of nodes, by instance index; on load the map is rebuilt from
// its file first and the lists are laid over it.
#include <cstring>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "core/shell/game_reset.h"
#include "engine/base/game_services.h"
#include "engine/memory/node_pool.h"
#include "world/map/map.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"
#include "world/world_hooks.h"

namespace {

i32 Save_Node(SaveLoadManager* s, K2Object* o) {
    i32 kind = NODE_OBJECT;
    i32 value = -1;
    if (o->IsTile()) {
        kind = NODE_TILE;
    } else if (o->IsShadow()) {
        kind = NODE_SHADOW;
        K2Object* owner = o->GetOwner();
        value = owner && !owner->IsTile() ? owner->InstanceIndex() : -1;
    } else if (o->IsSelector()) {
        kind = NODE_SELECTOR;
        K2Object* owner = o->GetOwner();
        value = owner ? owner->InstanceIndex() : -1;
        if (value == -1) Report_System_Error(1283903, "Node::SL ERROR0-0[%d]", o->ID());
    } else {
        value = o->InstanceIndex();
        if (value == -1) Report_System_Error(1283913, "Node::SL ERROR0[%d]", o->ID());
    }
    return s->SL4(&kind) && s->SL4(&value);
}

// Tiles and the shadows of tiles, or shadows that are hidden, are drawn
// from the terrain and the units and are not saved.
bool Is_Saved(K2Object* o) {
    if (o->IsTile()) return false;
    if (!o->IsShadow()) return true;
    K2Object* owner = o->GetOwner();
    return !(owner && owner->IsTile()) && !o->GetShadowFlag();
}

// An effect the instance table does not hold is one this machine alone
// shows (a network game's order marker): no other machine has it, and a
// loaded game could not name it.
bool Machine_Own(K2Object* o) {
    return !o->IsTile() && !o->IsShadow() && !o->IsSelector() && o->InstanceIndex() == -1;
}

// The map file's path is where this machine keeps it (a guest's copy lies
// in its own data folder): saved, but left out of a digest of what all
// machines share. A load must find the path of the map its map block just
// loaded: another would be saved as the map to load, and the next load of
// that save would fail.
i32 Map_Path_SL(SaveLoadManager* s, char* path) {
    if (s->IsDigest()) return 1;
    if (!s->IsLoading()) return s->SLString(path, MAP_NAME_SIZE);
    char saved[MAP_NAME_SIZE] = {};
    return s->SLString(saved, MAP_NAME_SIZE) && std::strncmp(saved, path, MAP_NAME_SIZE) == 0;
}

}  // namespace

i32 Node::SL(SaveLoadManager* s) {
    u8 check = NODE_SL_CHECK;
    if (!s->SL1(&check)) return 0;
    // Only a load can read another byte: a damaged save, refused.
    if (check != NODE_SL_CHECK) return 0;
    if (!s->IsLoading()) return Save_Node(s, object);
    i32 kind = 0;
    i32 value = 0;
    if (!s->SL4(&kind) || !s->SL4(&value)) return 0;
    K2Object* owner = nullptr;
    switch (kind) {
        case NODE_TILE:
            object = Terrain_Tile(value);
            return object != nullptr;
        case NODE_OBJECT:
            object = Saved_Instance(value);
            break;
        case NODE_SHADOW:
        case NODE_SELECTOR:
            owner = Saved_Instance(value);
            if (!owner) return 0;
            object = kind == NODE_SHADOW ? owner->GetShadow() : owner->GetSelector();
            if (!object) Report_System_Error(1282913, "Node::SL ERROR1[%d]", kind);
            break;
        default:
            return 0;
    }
    // An object is listed once: a second node for it would outlive its removal.
    return object && object->GetDrawValue() == 0;
}

i32 MapNode::SL(SaveLoadManager* s) {
    if (!s->SLLook(&drawFlag, 1)) return 0;
    if (!s->IsLoading()) {
        for (u32 n = first; n; n = Node_At(n)->next) {
            Node* node = Node_At(n);
            // A shadow that is not saved leaves no trace: a falling wreck's
            // shadow is gone in the loaded game, which must save the same
            // bytes as the one it was saved from.
            if (node->object->IsShadow() && !Is_Saved(node->object)) continue;
            if (Machine_Own(node->object)) continue;
            // The selection markers are this machine's player's, not what
            // every machine shares.
            if (s->IsDigest() && node->object->IsSelector()) continue;
            i32 more = 1;
            i32 saved = Is_Saved(node->object) ? 1 : 0;
            if (!s->SL4(&more) || !s->SL4(&saved)) return 0;
            if (saved && !node->SL(s)) return 0;
        }
        i32 end = 0;
        return s->SL4(&end);
    }
    for (;;) {
        i32 more = 0;
        if (!s->SL4(&more)) return 0;
        if (!more) return 1;
        i32 saved = 0;
        if (!s->SL4(&saved)) return 0;
        if (!saved) continue;
        auto* node = static_cast<Node*>(Dbg_New_Node());
        if (!node) Report_System_Error(12006, "New_Node ERROR in MapNode::InsertLoadNode \n");
        node->object = nullptr;
        if (!node->SL(s)) {
            Dbg_Delete_Node(node);
            return 0;
        }
        InsertLoadNode(node);
    }
}

i32 Map::SL(SaveLoadManager* s) {
    i32 savedColumns = objectColumns;
    i32 savedRows = objectRows;
    if (!s->SL4(&savedColumns) || !s->SL4(&savedRows)) return 0;
    // The lists below are laid over the grid that the map file rebuilt.
    if (savedColumns != objectColumns || savedRows != objectRows) return 0;
    i32 cells[3] = {viewTopLeftCell, static_cast<i32>(viewBottomRightCell),
                    static_cast<i32>(viewSizeCells)};
    // The view is the local player's.
    if (!s->SLLook(&scrolling, 4) || !s->SLLook(&viewLeft, 2) || !s->SLLook(&viewTop, 2) ||
        !s->SLLook(&viewRight, 2) || !s->SLLook(&viewBottom, 2) || !s->SLLook(&cells[0], 4) ||
        !s->SLLook(&cells[1], 4) || !s->SLLook(&cells[2], 4) || !s->SL4(&reservedWords[0]) ||
        !s->SL4(&reservedWords[1]) || !s->SLLook(&drawOffsetX, 2) || !s->SLLook(&drawOffsetY, 2) ||
        !Map_Path_SL(s, name))
        return 0;
    if (s->IsLoading()) {
        viewTopLeftCell = cells[0];
        viewBottomRightCell = static_cast<u32>(cells[1]);
        viewSizeCells = static_cast<u32>(cells[2]);
    }
    for (i32 c = 0; c < objectColumns; ++c)
        for (i32 r = 0; r < objectRows; ++r)
            if (!columns[c][r].SL(s)) return 0;
    return 1;
}

i32 SLGameMap(SaveLoadManager* s) {
    u8 check = MAP_SL_CHECK;
    if (!s->SL1(&check)) return 0;
    // Only a load can read another byte: a damaged save, refused.
    if (check != MAP_SL_CHECK) return 0;
    char name[MAP_NAME_SIZE] = {};
    if (s->IsLoading()) {
        if (!s->LoadString(name, sizeof name) || !LoadGameMap(name, 1)) return 0;
    } else if (!CurrentMap || !s->SaveString(CurrentMap->name)) {
        return 0;
    }
    if (!CurrentMap || !CurrentMap->SL(s)) return 0;
    if (!Run_SL_Part(World_Hooks.SLGameMapVar, s))
        Report_System_Error(8974, "SLGlobalVariables ERROR7");
    if (!Run_SL_Part(World_Hooks.SLMiniMap, s) || !Run_SL_Part(World_Hooks.SLFog, s)) return 0;
    return s->IsLoading() ? PathMap_ReinsertAll(s) : 1;
}
