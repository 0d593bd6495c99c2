/*
 * Supplies milliseconds from the steady clock or, while driven, from an atomic counter that Sleep,
 * Set and Advance move. timeGetTime passes its reading through the seam; Platform_Clock_Unseen
 * does not.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/seam.h"

namespace {
std::atomic<bool> g_driven{false};
std::atomic<u32> g_drivenNow{0};

u32 Real_Now() {
    using namespace std::chrono;
    // Fixed by the first call, so real time counts from about 0.
    static const steady_clock::time_point start = steady_clock::now();
    auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
    // Keeps the low 32 bits: 4294967296 ms reads as 0.
    return static_cast<u32>(static_cast<u64>(ms));
}
}  // namespace

u32 timeGetTime() {
    SeamValue v;
    v.value = g_driven.load() ? g_drivenNow.load() : Real_Now();
    Platform_Seam_Pass(SeamKind::Clock, &v);
    return v.value;
}

u32 Platform_Clock_Unseen() {
    return g_driven.load() ? g_drivenNow.load() : Real_Now();
}

void Sleep(u32 ms) {
    // A replay's clock is the record's: waiting would only slow it.
    if (Platform_Seam_Replaying()) return;
    if (g_driven.load()) {
        g_drivenNow.fetch_add(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Platform_Clock_Drive(u32 startMs) {
    // Stored before the flag, so a thread that sees the clock driven does not read an older
    // counter value.
    g_drivenNow.store(startMs);
    g_driven.store(true);
}

void Platform_Clock_Release() {
    g_driven.store(false);
}
void Platform_Clock_Set(u32 ms) {
    g_drivenNow.store(ms);
}
void Platform_Clock_Advance(u32 ms) {
    g_drivenNow.fetch_add(ms);
}
bool Platform_Clock_Is_Driven() {
    return g_driven.load();
}
