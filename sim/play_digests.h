// TORV_DIGESTS=FILE: the game writes to the file what torv-sim prints of a
// battle, so that runs of both compare: each tick's digest of the state
// every machine shares ("TICK DIGEST"), then, once the battle is decided,
// its result ("result STATE GAMERESULT") and the teams' live units. Each
// line reaches the file as it is written: a run that is killed keeps the
// ticks it ran.
#pragma once

#include <cstdio>
#include <string>

// Reads TORV_DIGESTS and starts writing (after the game's hooks are
// installed, before the game starts). False with the reason on err when
// the file cannot be written.
bool Play_Digests_Start(std::FILE* err);
// Writes to this file, whatever the environment says.
bool Play_Digests_Begin(const std::string& path);
// Closes the file.
void Play_Digests_Finish();
