// The game's light table: 100 point lights that light effects hold while
// they run, handed to the renderer once a frame (it lights 12 of them), and
// beside it the counters that pair scene fade-outs with their fade-ins.
#pragma once

#include "platform/types.h"

class SaveLoadManager;

constexpr i32 LIGHT_TABLE_SIZE = 100;
constexpr u8 LIGHT_KIND_EFFECT = 1;

struct LightEntry {
    float red, green, blue;  // 0..1
    float intensity;
    i32 x, y, z;     // map pixels
    i32 pointLight;  // the renderer's number for the current frame, -1 none
    u8 freeFlag;     // 1 free, 0 in use
    u8 kind;         // handed to the renderer as the falloff byte
    u8 zero;
    i32 range;        // pixels
    i32 colourScale;  // non-zero: the colour goes over as 0..255
};

struct LightTable {
    LightEntry entries[LIGHT_TABLE_SIZE];
    i32 usedCount;
    i32 fadeOutAllowed;  // 1: a fade-out may start
    i32 fadeOutRequests;
    i32 fadeInsStarted;
    i32 fadeOutsStarted;
};
extern LightTable Light_Table;

// The first free entry, now in use; -1 when 100 are in use or none is free.
i32 AllocLight();
// Index 0..99; any other is fatal.
void FreeLight(i32 index);
// The entry of an index in use; an index outside 0..99 or a free entry is
// fatal.
LightEntry* Index2Light(i32 index);
// At each battle start. After a load the table and counters the load
// restored stay; only the scene lights start again, white.
i32 ResetLights(i32 loading);
// Used count, the 100 entries of 43 bytes, the fade flag and counters. A
// load checks the count against the entries' free flags.
i32 SLLightTable(SaveLoadManager* s);

// The entries in use become the renderer's point lights for one frame, and
// are taken back after it.
void Light_Table_Add_Frame();
void Light_Table_Remove_Frame();
