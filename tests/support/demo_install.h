// The demo installation (what torv-mkdemo writes) for tests. Writing it
// takes the better part of a second in the sanitizer build, so a test
// process writes it once, into a folder removed when the process ends, and
// each test that reads it uses that folder or a copy of its own.
#pragma once

#include <string>

// The folder of the process's demo installation, written on first use.
// Only for tests that do not write beside the data.
const std::string& Shared_Demo_Installation();

// Copies the process's demo installation into dir (made when missing), as
// Demo_Write_Installation(dir) would write it: for tests that may write
// beside the data or change it.
void Copy_Demo_Installation(const std::string& dir);
