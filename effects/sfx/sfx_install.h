// Puts the screen effects into the game: the instance table's start-up,
// reset, end and save, jobs 5000, 3400 and 3401, the controllers' loader,
// the starters of the kinds built here, the game's own rows, and every
// effect call of the lower libraries.
#pragma once

void Install_SFX_Effects();
