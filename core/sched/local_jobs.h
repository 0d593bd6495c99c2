// Jobs of one machine's own interface (the cursor, the drag frame, the
// message lines, the chat entry, the minimap, the placement cursor). Their
// tasks are saved with the game but are not shared state: other machines of
// the battle have none of them. While a stream digests the game, the ring
// leaves them out and task numbers count only the other tasks.
#pragma once

#include "core/sched/scheduler.h"

// Open digest streams; task numbers skip the local jobs while it is not 0.
extern i32 Task_Digest_Streams;

// A stream starts or ends digesting (the first start looks the jobs up).
void Begin_Task_Digest();
void End_Task_Digest();
bool Is_Machine_Local_Job(JobFn job);
