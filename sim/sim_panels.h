// The battle's panel pump in a headless network run: the waiting screen a
// silent machine opens counts down and drops it on its own, or at once
// when the player presses its button. What it does goes to the log.
#pragma once

#include <cstdio>

// The panels' fonts, screen mode and screens; false when the fonts cannot
// be made.
bool Sim_Ready_Net_Panels(std::FILE* log);
// One pump turn: the open panel's idle callback (or the battle's command
// executor), then the pump; with dropNow the waiting screen's button is
// pressed once it lists a silent player.
void Sim_Pump_Net_Panels(bool dropNow);
// The open panel closed and the fonts freed.
void Sim_End_Net_Panels();
