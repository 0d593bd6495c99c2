// The lock shared by the events and the input devices of the platform layer,
// so that a test can wait for "queue empty and its thread back in its wait"
// as one condition.
#pragma once

#include <condition_variable>
#include <mutex>

std::mutex& Input_Platform_Mutex();
// Notified (all waiters) whenever an event, a waiter or a device queue changes.
std::condition_variable& Input_Platform_Changed();

struct PlatformEvent {
    bool manualReset = false;
    bool signalled = false;
    int waiters = 0;  // threads blocked in a wait on this event
};
