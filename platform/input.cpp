/*
 * Keeps mouse and keyboard devices that buffer input records and track current state. Backend
 * hooks or the test injectors reach Post_Mouse and Post_Key, which update the shared button or key
 * table and then call Post to hand the change to each acquired device of that kind. Readers drain
 * records with GetDeviceData or take a snapshot with GetDeviceState. A device needs a data format
 * before Acquire, and its format, buffer size and event can change only while it is not acquired.
 * One process-wide mutex guards this state.
 */
#include "platform/input.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/backend_input.h"
#include "platform/clock.h"
#include "platform/input_feed.h"
#include "platform/input_lock.h"

namespace {
constexpr u32 KIND_MOUSE = 1;
constexpr u32 KIND_KEYBOARD = 2;
}  // namespace

const InputDeviceGuid GUID_SysMouse{KIND_MOUSE};
const InputDeviceGuid GUID_SysKeyboard{KIND_KEYBOARD};
const DIDATAFORMAT c_dfDIMouse{KIND_MOUSE, sizeof(DIMOUSESTATE)};
const DIDATAFORMAT c_dfDIKeyboard{KIND_KEYBOARD, KEYBOARD_STATE_SIZE};

// State behind one IDirectInputDevice, which owns and deletes it; g_devices only lists it. The
// queue holds records only while the device is acquired, since losing or giving up the acquisition
// clears it.
struct PlatformInputDevice {
    u32 kind = 0;
    u32 formatKind = 0;  // 0 until a data format is set
    DWORD cooperation = 0;
    DWORD bufferSize = 0;  // records; 0 buffers nothing
    PlatformEvent* event = nullptr;
    bool acquired = false;
    bool lost = false;
    bool overflow = false;
    std::deque<DIDEVICEOBJECTDATA> queue;
    i32 motion[3] = {0, 0, 0};  // mouse movement since the last state read
};

namespace {

// Everything below is guarded by Input_Platform_Mutex.
std::vector<PlatformInputDevice*> g_devices;
HRESULT g_failures[static_cast<u32>(InputCall::Count)] = {};
// Buttons and keys are shared by all devices of a kind and updated even when none is acquired, so
// a device acquired while a key is held sees it as down.
u8 g_buttons[4] = {};
u8 g_keys[KEYBOARD_STATE_SIZE] = {};
DWORD g_sequence = 0;

using Guard = std::lock_guard<std::mutex>;

// DI_OK is 0, so callers can test the result as a condition: any nonzero entry, success codes
// included, ends the call early.
HRESULT Forced(InputCall call) {
    return g_failures[static_cast<u32>(call)];
}

// Buffers one record for every acquired device of the kind; a full buffer
// loses the record and reports the overflow on the next read.
void Post(u32 kind, DWORD offset, DWORD data) {
    // Taken once per change, so two devices that buffer it get matching records. The sequence
    // number advances even if nothing is buffered, so one queue can go from 5 to 7.
    DWORD stamp = Platform_Clock_Unseen();
    ++g_sequence;
    for (PlatformInputDevice* device : g_devices) {
        if (device->kind != kind || !device->acquired) continue;
        // Offsets 0, 4 and 8 become indexes 0, 1 and 2. A movement of -3 arrives as 0xFFFFFFFD and
        // the cast restores it. This precedes the buffer checks because GetDeviceState needs the
        // movement even when no record is stored.
        if (kind == KIND_MOUSE && offset <= DIMOFS_Z)
            device->motion[offset / 4] += static_cast<i32>(data);
        if (device->bufferSize == 0) continue;
        if (device->queue.size() >= device->bufferSize) {
            device->overflow = true;
            continue;
        }
        device->queue.push_back({offset, data, stamp, g_sequence});
        if (device->event) device->event->signalled = true;
    }
}

void Post_Mouse(DWORD offset, DWORD data) {
    {
        Guard hold(Input_Platform_Mutex());
        if (offset >= DIMOFS_BUTTON0 && offset <= DIMOFS_BUTTON3)
            g_buttons[offset - DIMOFS_BUTTON0] = static_cast<u8>(data & 0x80);
        Post(KIND_MOUSE, offset, data);
    }
    Input_Platform_Changed().notify_all();
}

void Post_Key(u8 scanCode, bool down) {
    {
        Guard hold(Input_Platform_Mutex());
        g_keys[scanCode] = down ? 0x80 : 0;
        Post(KIND_KEYBOARD, scanCode, down ? 0x80 : 0);
    }
    Input_Platform_Changed().notify_all();
}

// An exclusive mouse takes the system pointer while it is acquired.
bool Holds_Pointer(const PlatformInputDevice* device) {
    return device->kind == GUID_SysMouse.kind && (device->cooperation & DISCL_EXCLUSIVE) != 0;
}

HRESULT Not_Acquired(const PlatformInputDevice* device) {
    return device->lost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
}

}  // namespace

// Devices.

IDirectInputDevice::IDirectInputDevice(u32 kind) : device_(new PlatformInputDevice) {
    device_->kind = kind;
    Guard hold(Input_Platform_Mutex());
    g_devices.push_back(device_);
}

// The device leaves g_devices before it is deleted, so no later Post can reach freed memory.
IDirectInputDevice::~IDirectInputDevice() {
    bool held;
    {
        Guard hold(Input_Platform_Mutex());
        held = device_->acquired && Holds_Pointer(device_);
        g_devices.erase(std::find(g_devices.begin(), g_devices.end(), device_));
    }
    if (held) Platform_Backend().Capture_Pointer(false);
    Input_Platform_Changed().notify_all();
    delete device_;
}

u32 IDirectInputDevice::Release() {
    // The count starts at 1 and no method raises it, so the first Release deletes the object. The
    // local outlives references_, which goes with the delete.
    u32 left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectInputDevice::SetDataFormat(const DIDATAFORMAT* format) {
    Guard hold(Input_Platform_Mutex());
    if (HRESULT forced = Forced(InputCall::SetDataFormat)) return forced;
    if (device_->acquired) return DIERR_ACQUIRED;
    if (!format || format->kind != device_->kind) return DIERR_INVALIDPARAM;
    device_->formatKind = format->kind;
    return DI_OK;
}

HRESULT IDirectInputDevice::SetCooperativeLevel(HWND, DWORD flags) {
    Guard hold(Input_Platform_Mutex());
    if (HRESULT forced = Forced(InputCall::SetCooperativeLevel)) return forced;
    // Each pair needs exactly one flag: 0x5 (exclusive, foreground) passes, 0x1 lacks a scope, and
    // 0x7 names both modes.
    bool oneMode = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    bool oneScope = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    if (!oneMode || !oneScope) return DIERR_INVALIDPARAM;
    device_->cooperation = flags;
    return DI_OK;
}

HRESULT IDirectInputDevice::SetProperty(DIPROPERTY property, const DIPROPHEADER* header) {
    Guard hold(Input_Platform_Mutex());
    if (HRESULT forced = Forced(InputCall::SetProperty)) return forced;
    // An unacquired device has an empty queue, so a smaller size never meets a queue that already
    // exceeds it.
    if (device_->acquired) return DIERR_ACQUIRED;
    // dwSize must match the full DIPROPDWORD because the cast below reads dwData, which lies
    // beyond the header.
    if (property != DIPROP_BUFFERSIZE || !header || header->dwSize != sizeof(DIPROPDWORD) ||
        header->dwHeaderSize != sizeof(DIPROPHEADER) || header->dwHow != DIPH_DEVICE ||
        header->dwObj != 0)
        return DIERR_INVALIDPARAM;
    device_->bufferSize = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    return DI_OK;
}

HRESULT IDirectInputDevice::SetEventNotification(HANDLE event) {
    Guard hold(Input_Platform_Mutex());
    if (HRESULT forced = Forced(InputCall::SetEventNotification)) return forced;
    if (device_->acquired) return DIERR_ACQUIRED;
    // The device borrows the event and never frees it. Post writes to it, so it has to stay open
    // until it is detached or the device is gone.
    device_->event = static_cast<PlatformEvent*>(event);
    return DI_OK;
}

HRESULT IDirectInputDevice::Acquire() {
    {
        Guard hold(Input_Platform_Mutex());
        if (HRESULT forced = Forced(InputCall::Acquire)) return forced;
        if (device_->formatKind == 0) return DIERR_INVALIDPARAM;
        if (device_->acquired) return DI_NOEFFECT;
        device_->acquired = true;
        device_->lost = false;
        device_->overflow = false;
        // Drops movement left unread from an earlier acquisition, so the first state read reports
        // only movement since this call.
        std::memset(device_->motion, 0, sizeof device_->motion);
    }
    // Called after the lock is released: the feeds take the same non-recursive mutex, so an event
    // delivered from inside this call would deadlock if it were still held.
    if (Holds_Pointer(device_)) Platform_Backend().Capture_Pointer(true);
    return DI_OK;
}

HRESULT IDirectInputDevice::Unacquire() {
    {
        Guard hold(Input_Platform_Mutex());
        // Cleared before the early return, so reads of a lost device report DIERR_NOTACQUIRED
        // after this call instead of DIERR_INPUTLOST.
        device_->lost = false;
        if (!device_->acquired) return DI_NOEFFECT;
        device_->acquired = false;
        device_->queue.clear();
    }
    if (Holds_Pointer(device_)) Platform_Backend().Capture_Pointer(false);
    Input_Platform_Changed().notify_all();
    return DI_OK;
}

HRESULT IDirectInputDevice::GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records,
                                          DWORD* inOut, DWORD flags) {
    HRESULT result = DI_OK;
    {
        Guard hold(Input_Platform_Mutex());
        if (!inOut || recordSize != sizeof(DIDEVICEOBJECTDATA)) return DIERR_INVALIDPARAM;
        if (!device_->acquired) {
            *inOut = 0;
            return Not_Acquired(device_);
        }
        // With 5 records waiting and *inOut at 3, the oldest 3 are copied and 2 stay. A null
        // buffer without DIGDD_PEEK discards those n records unread.
        DWORD n = static_cast<DWORD>(std::min<size_t>(*inOut, device_->queue.size()));
        if (records) std::copy_n(device_->queue.begin(), n, records);
        *inOut = n;
        if (device_->overflow) result = DI_BUFFEROVERFLOW;
        // A peek leaves both the records and the overflow flag, so the next real read still
        // reports the loss.
        if (!(flags & DIGDD_PEEK)) {
            device_->queue.erase(device_->queue.begin(), device_->queue.begin() + n);
            device_->overflow = false;
        }
    }
    Input_Platform_Changed().notify_all();
    return result;
}

HRESULT IDirectInputDevice::GetDeviceState(DWORD size, void* state) {
    Guard hold(Input_Platform_Mutex());
    if (HRESULT forced = Forced(InputCall::GetDeviceState)) return forced;
    if (!state || device_->formatKind == 0) return DIERR_INVALIDPARAM;
    if (!device_->acquired) return Not_Acquired(device_);
    if (device_->kind == KIND_MOUSE) {
        if (size != sizeof(DIMOUSESTATE)) return DIERR_INVALIDPARAM;
        // Movement is kept per device and reset by reading: after motions of 3 and 4, one read
        // gives 7 and the next gives 0. Buttons come from the shared table and persist.
        DIMOUSESTATE mouse{device_->motion[0], device_->motion[1], device_->motion[2], {}};
        std::memcpy(mouse.rgbButtons, g_buttons, sizeof g_buttons);
        std::memset(device_->motion, 0, sizeof device_->motion);
        std::memcpy(state, &mouse, sizeof mouse);
        return DI_OK;
    }
    if (size != KEYBOARD_STATE_SIZE) return DIERR_INVALIDPARAM;
    std::memcpy(state, g_keys, KEYBOARD_STATE_SIZE);
    return DI_OK;
}

// The DirectInput object.

HRESULT DirectInputCreateA(HINSTANCE, DWORD version, IDirectInput** out, void*) {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    {
        Guard hold(Input_Platform_Mutex());
        if (HRESULT forced = Forced(InputCall::DirectInputCreate)) return forced;
    }
    if (version < DIRECTINPUT_VERSION) return DIERR_INVALIDPARAM;
    Input_Attach_Backend();
    *out = new IDirectInput;
    return DI_OK;
}

HRESULT IDirectInput::CreateDevice(const InputDeviceGuid& guid, IDirectInputDevice** out, void*) {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    {
        // The guard must end before the device is created, because the device's constructor locks
        // the same mutex.
        Guard hold(Input_Platform_Mutex());
        if (HRESULT forced = Forced(InputCall::CreateDevice)) return forced;
    }
    if (guid.kind != KIND_MOUSE && guid.kind != KIND_KEYBOARD) return DIERR_INVALIDPARAM;
    *out = new IDirectInputDevice(guid.kind);
    return DI_OK;
}

u32 IDirectInput::Release() {
    u32 left = --references_;
    if (left == 0) delete this;
    return left;
}

// Feeds.

void Input_Feed_Mouse_Motion(i32, i32, i32 dx, i32 dy) {
    // An unmoved axis makes no record. A diagonal move makes two, each under its own lock, so a
    // reader can see X before Y arrives.
    if (dx) Post_Mouse(DIMOFS_X, static_cast<DWORD>(dx));
    if (dy) Post_Mouse(DIMOFS_Y, static_cast<DWORD>(dy));
}

void Input_Feed_Mouse_Button(i32 button, bool down) {
    if (button < 0 || button > 3) return;
    Post_Mouse(DIMOFS_BUTTON0 + static_cast<DWORD>(button), down ? 0x80 : 0);
}

void Input_Feed_Mouse_Wheel(i32 steps) {
    if (steps) Post_Mouse(DIMOFS_Z, static_cast<DWORD>(steps * INPUT_WHEEL_STEP));
}

void Input_Feed_Key(i32 usbScancode, bool down) {
    u8 key = Input_Key_Number(usbScancode);
    if (key) Post_Key(key, down);
}

void Input_Attach_Backend() {
    Backend_Input_Hooks.Mouse_Motion = Input_Feed_Mouse_Motion;
    Backend_Input_Hooks.Mouse_Button = Input_Feed_Mouse_Button;
    Backend_Input_Hooks.Mouse_Wheel = Input_Feed_Mouse_Wheel;
    Backend_Input_Hooks.Key = Input_Feed_Key;
}

// Test interface.

void Platform_Input_Fail(InputCall call, HRESULT result) {
    Guard hold(Input_Platform_Mutex());
    g_failures[static_cast<u32>(call)] = result;
}

// Acquisition, unread movement, event signals and the sequence number carry over.
void Platform_Input_Reset() {
    {
        Guard hold(Input_Platform_Mutex());
        std::fill(std::begin(g_failures), std::end(g_failures), DI_OK);
        std::memset(g_buttons, 0, sizeof g_buttons);
        std::memset(g_keys, 0, sizeof g_keys);
        for (PlatformInputDevice* device : g_devices) {
            device->queue.clear();
            device->overflow = false;
        }
    }
    Input_Platform_Changed().notify_all();
}

void Platform_Input_Inject_Mouse(DWORD offset, DWORD data) {
    Post_Mouse(offset, data);
}

void Platform_Input_Inject_Key(u8 scanCode, bool down) {
    Post_Key(scanCode, down);
}

// The event is not signalled here, so a reader learns of the loss from its next read.
void Platform_Input_Lose(const InputDeviceGuid& guid) {
    {
        Guard hold(Input_Platform_Mutex());
        for (PlatformInputDevice* device : g_devices) {
            if (device->kind != guid.kind || !device->acquired) continue;
            device->acquired = false;
            device->lost = true;
            device->queue.clear();
        }
    }
    Input_Platform_Changed().notify_all();
}

bool Platform_Input_Wait_Handled(u32 timeoutMs) {
    std::unique_lock<std::mutex> hold(Input_Platform_Mutex());
    // A signalled event means a wake-up is still to be taken, and zero waiters means no thread is
    // back in its wait yet. A device without an event needs only an empty queue.
    auto handled = [] {
        for (const PlatformInputDevice* device : g_devices) {
            if (!device->acquired) continue;
            if (!device->queue.empty()) return false;
            if (device->event && (device->event->signalled || device->event->waiters == 0))
                return false;
        }
        return true;
    };
    return Input_Platform_Changed().wait_for(hold, std::chrono::milliseconds(timeoutMs), handled);
}

int Platform_Input_Device_Count(const InputDeviceGuid& guid) {
    Guard hold(Input_Platform_Mutex());
    return static_cast<int>(std::count_if(g_devices.begin(), g_devices.end(),
                                          [&](auto* device) { return device->kind == guid.kind; }));
}
