// The local player's control asks whether a unit may attack a target. It
// asks on its own machine only, so the question must leave every unit as it
// was: the answer of K2Object::CanAttack, without the order a computer unit
// gives itself when game logic asks.
#pragma once

#include "platform/types.h"

class K2Object;

i32 Player_Can_Attack(K2Object* unit, i32 code, K2Object* target, i32 slot);
