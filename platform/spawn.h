// Starting another program beside the game: no shell comes between, so an
// argument is one argument whatever it holds.
#pragma once

#include <string>
#include <vector>

// Starts the program (a path) with the arguments, in the current folder,
// without waiting for it; false when it cannot be started.
bool Spawn_Program(const std::string& program, const std::vector<std::string>& args);
// As Spawn_Program, for a program named without a folder: found through
// PATH, as a shell would find it.
bool Spawn_Program_On_Path(const std::string& name, const std::vector<std::string>& args);
