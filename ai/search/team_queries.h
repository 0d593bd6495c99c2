// Queries over the teams of the game that the computer players plan with.
#pragma once

#include "platform/types.h"

// The teams of the game that are led by the computer, or by a human, and
// are not the neutral team.
i32 CountComputerTeams();
i32 CountHumanTeams();
