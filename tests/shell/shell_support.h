// Shared set-up of the shell tests: the engine heap once per process, and
// fatal reports that print their code and text and end the child.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "core/sched/scheduler.h"
#include "core/shell/game_info.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/net_calls.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"

namespace shelltest {

inline void Start_Heap() {
    static bool started = false;
    if (started) return;
    started = true;
    if (!Init_Mem(16 << 20, 32 << 20, 20000)) std::abort();
}

// A child that runs the program starts from a clean process: other tests
// of this executable may have made the heap or filled hooks.
inline void Fresh_Child() {
    DeleteGameInfoManager();
    Scheduler_Shutdown();
    End_Mem();
    Window_Hooks = {};
    Game_Info_Hooks = {};
    Network_Hooks = {};
}

[[noreturn]] inline void Print_Fatal(i32 code) {
    std::printf("FATAL %d: %s\n", code, SystemErrorText);
    std::fflush(stdout);
    std::_Exit(3);
}

}  // namespace shelltest
