// Points the network start's team calls, the teams' network defeat rule and
// whether the battle is a hero game at the team slots and the session.
#pragma once

void Install_Net_Team_Hooks();
