// Points the network start's team calls and the teams' network defeat rule
// at the team slots and the session.
#pragma once

void Install_Net_Team_Hooks();
