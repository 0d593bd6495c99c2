// The teams' groups in the reference census of a loaded game.
#pragma once

// Adds the counter of the groups' unit nodes to the census.
void Install_Group_Ref_Counter();
