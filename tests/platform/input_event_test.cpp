/*
 * Checks event handles together with MsgWaitForMultipleObjects, the one wait call used throughout.
 * Its third argument selects any (0) or all (1) of the handles and its fourth is the timeout in
 * milliseconds, so a timeout of 0 only polls. The single-threaded tests poll or wait briefly,
 * while the last one blocks a second thread and passes signals both ways.
 */
#include "platform/input_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(InputEvent, AutoResetEventIsConsumedByTheWaitItReleases) {
    HANDLE event = CreateEventA(nullptr, 0, 1, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, 0, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, 0, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(InputEvent, ManualResetEventStaysSignalledUntilReset) {
    HANDLE event = CreateEventA(nullptr, 1, 0, nullptr);
    SetEvent(event);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, 0, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, 0, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, 0, 10, QS_ALLINPUT), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(InputEvent, WaitForAnyNamesTheSignalledEventAndWaitAllNeedsEvery) {
    HANDLE events[2] = {CreateEventA(nullptr, 0, 0, nullptr), CreateEventA(nullptr, 0, 0, nullptr)};
    SetEvent(events[1]);
    // Only events[1] is set, so waiting for both times out. That failed wait must leave the signal
    // in place, because the next line still expects to find it, at index 1.
    EXPECT_EQ(MsgWaitForMultipleObjects(2, events, 1, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    EXPECT_EQ(MsgWaitForMultipleObjects(2, events, 0, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    SetEvent(events[0]);
    SetEvent(events[1]);
    EXPECT_EQ(MsgWaitForMultipleObjects(2, events, 1, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(MsgWaitForMultipleObjects(2, events, 0, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    CloseHandle(events[0]);
    CloseHandle(events[1]);
}

TEST(InputEvent, NullHandlesFail) {
    HANDLE none = nullptr;
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &none, 0, 0, QS_ALLINPUT), WAIT_FAILED);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, 0, 0, QS_ALLINPUT), WAIT_FAILED);
    EXPECT_EQ(SetEvent(nullptr), 0);
}

TEST(InputEventThreads, EverySignalReleasesTheWaitingThreadOnce) {
    HANDLE event = CreateEventA(nullptr, 0, 0, nullptr);
    // Answers each wake-up before the next signal goes out. An auto-reset event holds one signal
    // at most, so two SetEvent calls in a row could merge and lose a wake-up.
    HANDLE done = CreateEventA(nullptr, 0, 0, nullptr);
    std::atomic<int> woken{0};
    std::thread waiter([&] {
        for (int i = 0; i < 3; ++i) {
            if (MsgWaitForMultipleObjects(1, &event, 0, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0)
                ++woken;
            SetEvent(done);
        }
    });
    for (int i = 0; i < 3; ++i) {
        SetEvent(event);
        ASSERT_EQ(MsgWaitForMultipleObjects(1, &done, 0, 5000, QS_ALLINPUT), WAIT_OBJECT_0);
        EXPECT_EQ(woken.load(), i + 1);
    }
    waiter.join();
    CloseHandle(event);
    CloseHandle(done);
}
