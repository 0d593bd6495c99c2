// The demo installation (what torv-mkdemo writes) for tests. Writing it
// takes seconds in the sanitizer build, so CTest has torv-mkdemo write it
// once a run (the test DemoInstallation) and names the folder in
// TORV_TEST_DEMO; a test process started otherwise writes its own once, into
// a folder removed when the process ends. Each test gets a copy of its own:
// the tests run the engine or the programs in that folder, which may write
// beside the data.
#pragma once

#include <string>

// The variable naming the run's installation.
inline constexpr const char* TEST_DEMO_ENV = "TORV_TEST_DEMO";

// Copies the process's demo installation into dir (made when missing), as
// Demo_Write_Installation(dir) would write it.
void Copy_Demo_Installation(const std::string& dir);
