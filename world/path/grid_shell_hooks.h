// The object grid's and path grid's parts in the outer loop and in saved
// games: the path grid's reset before each game and its release at the end,
// and save block 1000.
#pragma once

void Install_Grid_Shell_Hooks();
