// TORV_DIGESTS=FILE: the game writes to the file what torv-sim prints of a
// battle, so that runs of both compare: each tick's digest of the state
// every machine shares ("TICK DIGEST"), then, once the battle is decided,
// its result ("result STATE GAMERESULT") and the teams' live units. Each
// line reaches the file as it is written: a run that is killed keeps the
// ticks it ran.
// TORV_LOADED=FILE: the game makes the file when it has loaded a network
// battle and begins to wait for the others, for runs that time the
// battle's start.
#pragma once

#include <cstdio>
#include <string>

// Reads TORV_DIGESTS and TORV_LOADED and starts writing (after the game's hooks are
// installed, before the game starts). False with the reason on err when
// the file cannot be written.
bool Play_Digests_Start(std::FILE* err);
// Writes to this file, whatever the environment says.
bool Play_Digests_Begin(const std::string& path);
// Closes the file.
void Play_Digests_Finish();
