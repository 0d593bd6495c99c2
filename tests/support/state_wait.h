// How long a test waits for a state another thread, process or peer brings
// about: minutes, so that a loaded machine makes such a test slower but
// never fails it. A test that passes stops waiting as soon as the state is
// there; the bound only ends one that would otherwise hang.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

inline constexpr int STATE_WAIT_MS = 120000;

// Polls the condition every few milliseconds until it holds or ms have
// passed; its last answer.
inline bool Eventually(const std::function<bool()>& condition, int ms = STATE_WAIT_MS) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
