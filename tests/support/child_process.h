// Runs a function in a forked child process and collects what it printed and
// how it ended: for the fatal reports, which end the process.
#pragma once

#include <functional>
#include <string>

struct ChildResult {
    bool exited = false;  // ended through exit, not a signal
    int status = -1;      // exit status when exited, else the signal number
    std::string out;      // standard output
    std::string err;      // standard error
};

ChildResult Run_In_Child(const std::function<void()>& body);
