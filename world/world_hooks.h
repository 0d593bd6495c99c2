// What the map and world call of the libraries above them (teams, fog,
// selection, map events, minimap, placement, destination search). Each
// library points its hooks at its own operations at start-up. Empty, no team
// is allied with another, every cell is in sight, nothing is selected and
// the parts of a saved game they own write and read nothing.
#pragma once

#include "core/save/save_hooks.h"
#include "platform/types.h"

class K2Object;
struct GmEvent;
struct MapNode;

struct WorldHooks {
    // Teams: team's alliance flag for other (both 0..8), the local team, and
    // whether the local player may command units of a team.
    i32 (*AllianceFlag)(i32 team, i32 other) = nullptr;
    i32 (*LocalTeam)() = nullptr;
    i32 (*CanUsePlayerControl)(i32 team) = nullptr;
    // The fog sum of a terrain cell, 0..18 (18 = fully in sight).
    i32 (*Fog_CellSum)(i32 column, i32 row) = nullptr;
    // The battle view's fog: a 64-pixel object cell in sight, an object the
    // local player may see (empty: both visible), and the fog drawn over a
    // clip rectangle with fog cell (0, 0) at a screen origin (empty: none).
    i32 (*Fog_IsMapCellVisible)(i32 column, i32 row) = nullptr;
    i32 (*Fog_IsObjectVisible)(K2Object* object) = nullptr;
    void (*Fog_Draw)(u32 clipTopLeft, u32 clipBottomRight, u32 origin) = nullptr;
    // The fog grid of a new map (fog cells w x h); empty, the map has no fog.
    void (*Fog_Create)(i32 w, i32 h, i32 noTask) = nullptr;
    // Replaces the selection; event 1 raises the battle panel's event.
    void (*SelectUnits)(K2Object** objects, i32 count, i32 event) = nullptr;
    // Map events: a unit entering a cell that has event entries, the end of
    // every event region, and the event table's save part.
    void (*FireCellEvents)(MapNode* cell, K2Object* unit) = nullptr;
    void (*UnregisterEventRegions)() = nullptr;
    SLPartFn SLGameMapVar = nullptr;
    // A game event for the teams and computer players; empty, it is dropped.
    void (*PostGmEvent)(const GmEvent* event) = nullptr;
    // The minimap of a new map (terrain columns x rows); a new battle (not
    // loading) also starts its task. Empty, the map has no minimap.
    void (*MiniMap_Create)(i32 columns, i32 rows, i32 loading) = nullptr;
    // The minimap's and the fog grid's save parts.
    SLPartFn SLMiniMap = nullptr;
    SLPartFn SLFog = nullptr;
    // A definition's footprint box relative to its position; 0 when none.
    i32 (*GetEffectiveArea)(i32 id, i32 caller, u32* ul, u32* lr) = nullptr;
};
extern WorldHooks World_Hooks;

// A team counts as allied with another when the other is a team (0..8) and
// the team's alliance flag for it is set.
i32 Team_IsAllied(i32 team, i32 other);
i32 Local_Team();
