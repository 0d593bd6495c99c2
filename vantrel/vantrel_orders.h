// The build orders of the three tribes and how a team moves through them.
#pragma once

#include "platform/vantrel.h"

enum VantrelTribe : i32 { VANTREL_ARN = 0, VANTREL_TESK = 1, VANTREL_MIRA = 2 };

// The tribe's next build order for a team whose progress is *state (0 for a
// team that has had none; a null state counts as 0 and is not written). The
// result is one of the library's constant records.
const GmAIBuildOrder* Vantrel_Next_Order(VantrelTribe tribe, i32* state, i32 random, i32 oneOnOne);
