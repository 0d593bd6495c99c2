/*
 * Builds a C argument array over the caller's strings and starts the program directly with it.
 */
#include "platform/spawn.h"

#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

bool Spawn_Program(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn finds the end of the arguments by this null.
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}
