// The starters of the row kinds: what the row runner calls for a row of each
// kind. The libraries that build a kind's effect register its starter at
// start-up; a kind without one starts nothing.
#pragma once

#include "effects/sfx/sfx_def.h"

class SaveLoadManager;

// Starts one effect from a row's start record; 1 started, 0 not (the runner
// does not look at it).
using SFXStarter = i32 (*)(SFXStartInfo info);

// Puts a starter under a kind 0..13; other kinds are ignored.
void Register_SFX_Starter(i32 kind, SFXStarter starter);
// Runs the starter of the record's row: nothing for a kind without one (or a
// smoke row of a variety other than 0); fatal 200000 for SFX_SOUND and for a
// kind above SFX_BATCH_ANIM.
void Run_SFX_Starter(const SFXStartInfo& info);
// Empties the table (tests).
void Clear_SFX_Starters();

// An effect object's copy of its start record, saved and loaded; on load the
// row list is the one the saved triple names and the owner is the caller's
// to set.
i32 SFXDef_DoSL(SFXStartInfo* info, SaveLoadManager* s);
