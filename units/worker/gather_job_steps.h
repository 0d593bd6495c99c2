// The steps the gathering jobs share.
#pragma once

#include "platform/types.h"
#include "units/unit/unit_consts.h"

class K2Object;
class Worker;
struct Task;

constexpr u32 GATHERING_BIT = 0x400;  // second status mask
constexpr i32 SITE_STAND_HEIGHT = 50;
constexpr i32 FOOD_LOAD_AMOUNT = 300;

// The worker stands on the site: at its height + 50.
bool Worker_On_Site(K2Object* worker, K2Object* site);
void Leave_If_Docked(Worker* w, K2Object* site);
// Animation hold 0 and the standing action.
void Stop_Working(Worker* w);
// Turns the worker to face the target.
void Face_Point(Worker* w, K2Object* target);
// The ticks to the next shape event, else to the end of the cut; 0 for none.
i32 Event_Interval(Worker* w);
// The held drop-off, replaced when dead or the mobile centre: false when a
// dead one has no replacement; *stop when the step ends without one.
bool Renew_Drop_Off(Worker* w, K2Object* site, bool* stop);
// The common run of the ore and ki jobs: processState is the state in which
// the worker's order handler decides at once.
i32 Run_Gathering(Task* task, i32 processState);
