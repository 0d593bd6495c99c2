// Loopback addresses of this test process's own: 127.range.B.host, B a
// block no other running test process holds. Copies of a network test run
// at once (from two checkouts, or two build folders) bind and connect to
// different addresses even where the program's port is fixed.
#pragma once

#include <string>

// The block this process holds (1 to 250), claimed on first use and kept
// until the process ends; 0 when none was free.
int Loopback_Block();

// 127.range.B.host for this process's block B; range tells a test's
// addresses from those of other tests of the same process.
std::string Loopback_Address(int range, int host);
