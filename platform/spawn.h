// Starting another program beside the game: no shell comes between, so an
// argument is one argument whatever it holds.
#pragma once

#include <string>
#include <vector>

// Starts the program (a path) with the arguments, in the current folder,
// without waiting for it; false when it cannot be started.
bool Spawn_Program(const std::string& program, const std::vector<std::string>& args);
