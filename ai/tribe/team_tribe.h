// The type ids that play a fixed role for the computer players, per tribe
// (0..2; the neutral team's tribe 3 has none) and per nation (0..5): the
// worker, the base building, the housing, the transport, the detector, the
// defence tower and the first producer; each nation's two heroes and each
// hero's two researches. An argument outside its table is fatal.
#pragma once

#include "platform/types.h"

i32 TeamTribe_Table1(i32 tribe);  // the worker
i32 TeamTribe_BaseType(i32 tribe);
// The housing an ordinary unit of the tribe needs; the large monsters need
// a lair whatever the tribe.
i32 TeamTribe_UnitType(i32 tribe, i32 unitType);
i32 TeamTribe_TransportType(i32 tribe);
i32 TeamTribe_DetectorType(i32 tribe);
i32 TeamTribe_TowerType(i32 tribe);
i32 TeamTribe_FirstProducerType(i32 tribe);
// 1 with the nation's two hero types.
i32 TeamNation_HeroTypes(i32 nation, i32* first, i32* second);
// 1 with the hero type's two researches.
i32 HeroID_ResearchIds(i32 heroType, i32* first, i32* second);
