// The parts of a saved game that other libraries own. Each library points
// its hook at its save/load operation at start-up; an empty hook writes and
// reads nothing and succeeds.
#pragma once

#include "platform/types.h"

class SaveLoadManager;

using SLPartFn = i32 (*)(SaveLoadManager* s);

struct SaveGameHooks {
    SLPartFn SLLightTable = nullptr;  // with the instance table, block 5000
    SLPartFn SLSFXTable = nullptr;    // right after block 5000, outside any block
    SLPartFn SLGameMap = nullptr;     // block 1000
    // The global variables of block 4000, in the order they are saved.
    SLPartFn SLBattlePanelVar = nullptr;
    SLPartFn SLDeAttackRegions = nullptr;
    SLPartFn SLDeStealthUnits = nullptr;
    SLPartFn SLGameInfoManager = nullptr;
    SLPartFn GmAIManager_SL = nullptr;
    SLPartFn SLGameGmMouseVar = nullptr;
    SLPartFn SLDragSelectVar = nullptr;
    SLPartFn SDI_DoSL = nullptr;
    SLPartFn SLCommandQueue = nullptr;
    SLPartFn SLMessageLineVar = nullptr;
    SLPartFn SLUnitControlVar = nullptr;
    SLPartFn HeroInProduction_SL = nullptr;
    SLPartFn SLGameCampaignVar = nullptr;
    // Block 3000; a save without the block loads as one without it.
    SLPartFn SLMissionScript = nullptr;
};
extern SaveGameHooks Save_Game_Hooks;

// A check of the whole loaded game, run once every block is in: 0 refuses
// the load. Each library adds the checks of links its objects keep to
// objects of other blocks (a list naming a unit, a hold naming a passenger).
using GameLoadCheck = i32 (*)();
void Add_Game_Load_Check(GameLoadCheck check);

// Runs a hook; an empty one succeeds.
inline i32 Run_SL_Part(SLPartFn part, SaveLoadManager* s) {
    return part ? part(s) : 1;
}
