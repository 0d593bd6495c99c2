// The demo installation (what torv-mkdemo writes) for tests. Writing it
// takes the better part of a second in the sanitizer build, so a test
// process writes it once, into a folder removed when the process ends, and
// each test gets a copy of its own: the tests run the engine or the programs
// in that folder, which may write beside the data.
#pragma once

#include <string>

// Copies the process's demo installation into dir (made when missing), as
// Demo_Write_Installation(dir) would write it.
void Copy_Demo_Installation(const std::string& dir);
