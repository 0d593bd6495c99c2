// Resetting every subsystem before a pass of the outer loop, building and
// starting a battle, and releasing what it built.
#pragma once

#include "platform/types.h"

// The map subsystem's part of a new battle (map, path grid, regions, path
// tracer, fog and minimap), and where the chosen settings come from. Left
// empty, no map is chosen and building the map world succeeds.
struct BattleHooks {
    i32 (*buildMapWorld)(const char* mapFile, i32 loading) = nullptr;
    const char* (*currentMapFile)() = nullptr;
    u32 (*networkSeed)() = nullptr;
    i32 (*heroInProductionReset)() = nullptr;
};
extern BattleHooks Battle_Hooks;

i32 ResetGame(i32 loading);
i32 EndGame();
i32 LoadGameMap(const char* mapFile, i32 loading);
i32 StartGame();
void Battle_Start(i32 loading);
void Battle_Stop();
void Close_Net_If_Network();
