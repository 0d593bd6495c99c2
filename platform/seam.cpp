/*
 * Hands values passed on the installing thread to one installed function, which may rewrite them
 * in place; on other threads, or while a SeamHold lives, they stay unchanged.
 */
#include "platform/seam.h"

#include <atomic>
#include <thread>

namespace {
std::atomic<SeamFn> g_seamFn{nullptr};
std::atomic<bool> g_seamReplaying{false};
std::thread::id g_seamThread;
// A count rather than a flag, so nested holds end with the outermost one.
thread_local int g_seamHolds = 0;

bool On_Seam_Thread() {
    return g_seamHolds == 0 && std::this_thread::get_id() == g_seamThread;
}
}  // namespace

void Platform_Seam_Install(SeamFn fn, bool replaying) {
    g_seamThread = std::this_thread::get_id();
    g_seamReplaying.store(fn != nullptr && replaying);
    // Stored last, so a thread that sees the function also sees g_seamThread set.
    g_seamFn.store(fn);
}

bool Platform_Seam_Active() {
    return g_seamFn.load() != nullptr && On_Seam_Thread();
}

bool Platform_Seam_Replaying() {
    return g_seamReplaying.load() && Platform_Seam_Active();
}

void Platform_Seam_Pass(SeamKind kind, SeamValue* value) {
    const SeamFn fn = g_seamFn.load();
    if (fn && On_Seam_Thread()) fn(kind, value);
}

SeamHold::SeamHold() {
    ++g_seamHolds;
}

SeamHold::~SeamHold() {
    --g_seamHolds;
}
