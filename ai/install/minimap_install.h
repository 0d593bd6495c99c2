// The minimap and the hero duel exchange in the hooks of every library
// below them, the teams' and the machines' included.
#pragma once

void Install_MiniMap();
void Install_Hero_Duels();
