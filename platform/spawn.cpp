#include "platform/spawn.h"

#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::vector<char*> Spawn_Argv(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

bool Spawn_Program(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return false;
    std::vector<char*> argv = Spawn_Argv(program, args);
    pid_t pid = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

bool Spawn_Program_On_Path(const std::string& name, const std::vector<std::string>& args) {
    if (name.empty()) return false;
    std::vector<char*> argv = Spawn_Argv(name, args);
    pid_t pid = 0;
    return posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}
