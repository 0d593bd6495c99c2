/*
 * Drives the DirectInput layer from both ends: events go in through the feed functions or the
 * backend's hook table and come out as buffered records or as device state. The fixture resets the
 * layer and gives each case an acquired mouse and keyboard with room for four records each; Read
 * drains a buffer. Set-up runs in a fixed order of data format, cooperative level, buffer size and
 * then Acquire, because an acquired device refuses set-up calls. The last case works without the
 * fixture and drains the mouse from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/backend_input.h"
#include "platform/input.h"
#include "platform/input_feed.h"

namespace {

// A created, formatted, buffered and acquired device of one kind.
class InputDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform_Input_Reset();
        ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &input, nullptr), DI_OK);
        // The 4 is the buffer size in records. The overflow case counts on it: six movements have
        // to be too many.
        mouse = Make(GUID_SysMouse, c_dfDIMouse, 4);
        keyboard = Make(GUID_SysKeyboard, c_dfDIKeyboard, 4);
    }
    void TearDown() override {
        // A case that releases a device itself sets the pointer to null so that it is not released
        // twice. The closing reset also clears failures a case has forced.
        if (mouse) mouse->Release();
        if (keyboard) keyboard->Release();
        input->Release();
        Platform_Input_Reset();
    }
    IDirectInputDevice* Make(const InputDeviceGuid& guid, const DIDATAFORMAT& format, DWORD n) {
        IDirectInputDevice* device = nullptr;
        EXPECT_EQ(input->CreateDevice(guid, &device, nullptr), DI_OK);
        EXPECT_EQ(device->SetDataFormat(&format), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                  DI_OK);
        // DIPH_DEVICE with object 0 addresses the device as a whole, and n is the number of
        // records it may hold.
        DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, n};
        EXPECT_EQ(device->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
        EXPECT_EQ(device->Acquire(), DI_OK);
        return device;
    }
    // Takes out up to 16 records. The count goes in as the room available and comes back as the
    // number delivered; a refused call has to bring back 0, or the vector would keep 16 blank
    // records.
    std::vector<DIDEVICEOBJECTDATA> Read(IDirectInputDevice* device, HRESULT* result = nullptr) {
        std::vector<DIDEVICEOBJECTDATA> records(16);
        DWORD n = 16;
        HRESULT r = device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &n, 0);
        if (result) *result = r;
        records.resize(n);
        return records;
    }

    IDirectInput* input = nullptr;
    IDirectInputDevice* mouse = nullptr;
    IDirectInputDevice* keyboard = nullptr;
};

}  // namespace

TEST_F(InputDevice, BackendFeedsBecomeRecordsInOrder) {
    // The last two arguments are the movement; the first two do not show up in the records. One
    // call yields two records here, X and then Y, as neither part is 0.
    Input_Feed_Mouse_Motion(0, 0, 5, -3);
    Input_Feed_Mouse_Button(1, true);  // right
    Input_Feed_Mouse_Wheel(-2);
    auto records = Read(mouse);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].dwOfs, DIMOFS_X);
    // dwData is unsigned, so the cast brings back the sign of a movement.
    EXPECT_EQ(static_cast<i32>(records[0].dwData), 5);
    EXPECT_EQ(records[1].dwOfs, DIMOFS_Y);
    EXPECT_EQ(static_cast<i32>(records[1].dwData), -3);
    EXPECT_EQ(records[2].dwOfs, DIMOFS_BUTTON1);  // the backend's right button
    EXPECT_EQ(records[2].dwData, 0x80u);
    EXPECT_EQ(records[3].dwOfs, DIMOFS_Z);
    // One wheel step counts 120, so -2 steps make -240.
    EXPECT_EQ(static_cast<i32>(records[3].dwData), -240);
    EXPECT_LT(records[0].dwSequence, records[3].dwSequence);
    EXPECT_TRUE(Read(mouse).empty());
}

TEST_F(InputDevice, BackendKeysAreMappedToKeyNumbers) {
    // Pairs of USB HID usage and DirectInput key number: 0x04, the A key, becomes 0x1E. Extended
    // keys have 0x80 added: left Ctrl is 0x1D and right Ctrl 0x9D.
    struct Case {
        i32 usage;
        u8 key;
    } cases[] = {{0x04, 0x1E}, {0x1D, 0x2C}, {0x27, 0x0B}, {0x29, 0x01}, {0x52, 0xC8},
                 {0x51, 0xD0}, {0x50, 0xCB}, {0x4F, 0xCD}, {0xE1, 0x2A}, {0xE5, 0x36},
                 {0xE0, 0x1D}, {0xE4, 0x9D}, {0x58, 0x9C}, {0x62, 0x52}};
    for (const Case& c : cases) EXPECT_EQ(Input_Key_Number(c.usage), c.key) << c.usage;
    // 0 stands for no key, both for an unused usage and for one far outside the table.
    EXPECT_EQ(Input_Key_Number(0), 0);
    EXPECT_EQ(Input_Key_Number(0x1000), 0);

    Input_Feed_Key(0x04, true);
    Input_Feed_Key(0x04, false);
    Input_Feed_Key(0x90, true);  // no key number: ignored
    auto records = Read(keyboard);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].dwOfs, 0x1Eu);
    EXPECT_EQ(records[0].dwData, 0x80u);
    EXPECT_EQ(records[1].dwData, 0u);
}

TEST_F(InputDevice, BackendHooksFeedTheDevices) {
    // The hooks must already be filled in, as the backend calls the layer through them.
    ASSERT_NE(Backend_Input_Hooks.Key, nullptr);
    ASSERT_NE(Backend_Input_Hooks.Mouse_Motion, nullptr);
    Backend_Input_Hooks.Key(0x29, true);  // Escape
    // The vertical movement is 0 and makes no record, so the mouse ends up with three: X, button
    // and wheel.
    Backend_Input_Hooks.Mouse_Motion(300, 200, -2, 0);
    Backend_Input_Hooks.Mouse_Button(0, true);
    Backend_Input_Hooks.Mouse_Wheel(1);
    auto keys = Read(keyboard);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].dwOfs, 0x01u);
    auto mouseRecords = Read(mouse);
    ASSERT_EQ(mouseRecords.size(), 3u);
    EXPECT_EQ(static_cast<i32>(mouseRecords[0].dwData), -2);
    EXPECT_EQ(mouseRecords[1].dwOfs, DIMOFS_BUTTON0);
    EXPECT_EQ(static_cast<i32>(mouseRecords[2].dwData), INPUT_WHEEL_STEP);
}

TEST_F(InputDevice, FullBufferLosesNewRecordsAndReportsTheOverflowOnce) {
    // The movements carry the values 1 to 6. The buffer keeps 1 to 4 and drops 5 and 6, so the
    // oldest input survives and the last record holds 4.
    for (int i = 1; i <= 6; ++i) Input_Feed_Mouse_Motion(0, 0, i, 0);
    HRESULT result = DI_OK;
    auto records = Read(mouse, &result);
    EXPECT_EQ(result, DI_BUFFEROVERFLOW);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].dwData, 4u);
    Input_Feed_Mouse_Motion(0, 0, 9, 0);
    records = Read(mouse, &result);
    // The read that reported the overflow also cleared it, so this one is plain DI_OK.
    EXPECT_EQ(result, DI_OK);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].dwData, 9u);
}

TEST_F(InputDevice, PeekCountsWithoutRemoving) {
    Input_Feed_Key(0x05, true);
    Input_Feed_Key(0x05, false);
    // With no record buffer, INFINITE asks for the number waiting, and DIGDD_PEEK leaves the
    // records in place. The call overwrites n, so it is set again before the second count.
    DWORD n = INFINITE;
    EXPECT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &n, DIGDD_PEEK), DI_OK);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(Read(keyboard).size(), 2u);
    n = INFINITE;
    keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &n, DIGDD_PEEK);
    EXPECT_EQ(n, 0u);
}

TEST_F(InputDevice, UnacquiredDeviceBuffersNothingAndRefusesReads) {
    EXPECT_EQ(keyboard->Unacquire(), DI_OK);
    // A repeated Unacquire or Acquire is harmless and answers DI_NOEFFECT rather than an error.
    EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
    Input_Feed_Key(0x04, true);
    HRESULT result = DI_OK;
    EXPECT_TRUE(Read(keyboard, &result).empty());
    EXPECT_EQ(result, DIERR_NOTACQUIRED);
    u8 keys[256];
    EXPECT_EQ(keyboard->GetDeviceState(256, keys), DIERR_NOTACQUIRED);
    // The key held meanwhile shows in the state once acquired again.
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
    EXPECT_TRUE(Read(keyboard).empty());
    ASSERT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
    // The key went down while the device was unacquired: it left no record but is part of the
    // state, at 0x1E for usage 0x04.
    EXPECT_EQ(keys[0x1E], 0x80);
    EXPECT_EQ(keys[0x1F], 0);
}

TEST_F(InputDevice, LostDeviceReportsInputLostUntilAcquiredAgain) {
    Input_Feed_Mouse_Motion(0, 0, 1, 0);
    Platform_Input_Lose(GUID_SysMouse);
    HRESULT result = DI_OK;
    // The movement fed before the loss is gone as well. After Acquire only the new one arrives, so
    // the later read gives exactly one record.
    EXPECT_TRUE(Read(mouse, &result).empty());
    EXPECT_EQ(result, DIERR_INPUTLOST);
    DIMOUSESTATE state;
    EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    Input_Feed_Mouse_Motion(0, 0, 2, 0);
    EXPECT_EQ(Read(mouse, &result).size(), 1u);
    EXPECT_EQ(result, DI_OK);
}

TEST_F(InputDevice, MouseStateSumsMovementSinceTheLastStateRead) {
    Input_Feed_Mouse_Motion(0, 0, 3, 4);
    Input_Feed_Mouse_Motion(0, 0, -1, 0);
    Input_Feed_Mouse_Wheel(1);
    Input_Feed_Mouse_Button(0, true);
    DIMOUSESTATE state;
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    // Movements add up between state reads: 3 - 1 = 2 across and 4 + 0 = 4 down.
    EXPECT_EQ(state.lX, 2);
    EXPECT_EQ(state.lY, 4);
    EXPECT_EQ(state.lZ, 120);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    EXPECT_EQ(state.rgbButtons[1], 0);
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    // Reading the state resets the movement sums, while a button stays set for as long as it is
    // held.
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
}

TEST_F(InputDevice, BadArgumentsAreRefused) {
    DWORD n = 4;
    DIDEVICEOBJECTDATA records[4];
    // The record size passed in must match the layer's own, and 12 does not.
    EXPECT_EQ(mouse->GetDeviceData(12, records, &n, 0), DIERR_INVALIDPARAM);
    u8 small[8];
    EXPECT_EQ(mouse->GetDeviceState(sizeof small, small), DIERR_INVALIDPARAM);
    // The length has to be exactly 256. It is checked before anything is written, otherwise this
    // 8-byte array would be overrun.
    EXPECT_EQ(keyboard->GetDeviceState(255, small), DIERR_INVALIDPARAM);
    // Set-up calls need an unacquired device and matching arguments.
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DIERR_ACQUIRED);
    mouse->Unacquire();
    // The data format must belong to the kind of device: a mouse refuses the keyboard's.
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
    // Exclusive and non-exclusive contradict each other, so asking for both is refused.
    EXPECT_EQ(mouse->SetCooperativeLevel(nullptr,
                                         DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, 5}, 16};
    EXPECT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DIERR_INVALIDPARAM);
    IDirectInputDevice* fresh = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &fresh, nullptr), DI_OK);
    EXPECT_EQ(fresh->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
    fresh->Release();
}

TEST_F(InputDevice, ForcedFailuresAreReturnedUntilCleared) {
    Platform_Input_Fail(InputCall::CreateDevice, DIERR_OUTOFMEMORY);
    // A junk pointer on purpose: the check below shows that a failed CreateDevice sets the result
    // to null.
    IDirectInputDevice* device = reinterpret_cast<IDirectInputDevice*>(1);
    EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, nullptr), DIERR_OUTOFMEMORY);
    EXPECT_EQ(device, nullptr);
    // DI_OK clears one forced failure. Platform_Input_Reset clears them too and leaves the
    // existing keyboard usable.
    Platform_Input_Fail(InputCall::CreateDevice, DI_OK);
    Platform_Input_Fail(InputCall::Acquire, DIERR_OTHERAPPHASPRIO);
    keyboard->Unacquire();
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    Platform_Input_Reset();
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
}

TEST_F(InputDevice, ReleasedDevicesLeaveTheList) {
    EXPECT_EQ(Platform_Input_Device_Count(GUID_SysMouse), 1);
    mouse->Release();
    // Keeps TearDown from releasing the mouse a second time.
    mouse = nullptr;
    EXPECT_EQ(Platform_Input_Device_Count(GUID_SysMouse), 0);
}

// A reader thread in the shape of an input thread: it waits on the device's
// event and drains the buffer; the test waits until it has handled each burst.
TEST(InputDeviceThreads, WaitHandledReturnsOnlyAfterTheThreadDrainedTheBuffer) {
    Platform_Input_Reset();
    IDirectInput* input = nullptr;
    ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &input, nullptr), DI_OK);
    IDirectInputDevice* mouse = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    mouse->SetDataFormat(&c_dfDIMouse);
    mouse->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 16};
    mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph);
    // Auto-reset and unsignalled at first: each signal lets one wait through and then clears
    // itself.
    HANDLE event = CreateEventA(nullptr, 0, 0, nullptr);
    // Set before Acquire, like the rest of the set-up.
    mouse->SetEventNotification(event);
    ASSERT_EQ(mouse->Acquire(), DI_OK);

    // Both threads use these two, hence the atomics.
    std::atomic<bool> stop{false};
    std::atomic<i32> sum{0};
    std::thread reader([&] {
        while (true) {
            MsgWaitForMultipleObjects(1, &event, 0, INFINITE, QS_ALLINPUT);
            // The flag is looked at only after the wait returns, so stopping needs a signal as
            // well as the flag.
            if (stop) return;
            DIDEVICEOBJECTDATA records[16];
            // Room for 16 is more than the 5 of a burst, so one read empties the buffer.
            DWORD n = 16;
            mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &n, 0);
            for (DWORD i = 0; i < n; ++i) sum += static_cast<i32>(records[i].dwData);
        }
    });
    for (int burst = 1; burst <= 20; ++burst) {
        for (int i = 0; i < 5; ++i) Input_Feed_Mouse_Motion(0, 0, 1, 0);
        // Without this wait the sum could be read before the reader has added the burst. After
        // burst 3 it must be exactly 15.
        ASSERT_TRUE(Platform_Input_Wait_Handled());
        EXPECT_EQ(sum.load(), burst * 5);
    }
    // The flag goes up before the event, so the woken reader sees it and leaves instead of waiting
    // again.
    stop = true;
    SetEvent(event);
    reader.join();
    mouse->Unacquire();
    // The event is detached before its handle is closed, so the device keeps no handle that is no
    // longer valid.
    mouse->SetEventNotification(nullptr);
    mouse->Release();
    CloseHandle(event);
    input->Release();
}
