/*
 * Opens DirectInput devices and reads them, either on request or from a thread that wakes on the
 * device's event and calls Process_Buffered_Data. The devices share one DirectInput object and
 * Input_Lock, and the count of live devices decides when these are freed. Open sets the device up,
 * Activate acquires it and lets the thread run, and Deactivate parks the thread. The destructor
 * ends the thread before it releases what the thread uses.
 */
#include "engine/input/input_device.h"

#include "engine/input/input_memory.h"
#include "engine/input/mouse_status.h"
#include "platform/msgbox.h"

// Usable only while at least one device exists: the first constructor initializes it and the last
// destructor deletes it.
CRITICAL_SECTION Input_Lock;
MouseStatusRec MouseStatus;

namespace {
// Created and destroyed on the main thread only.
IDirectInput* g_directInput = nullptr;
i32 g_liveDevices = 0;

// Positive codes such as S_FALSE, which Acquire gives for a device already acquired, count as
// success.
bool Failed(HRESULT result) {
    return result < 0;
}
}  // namespace

void Input_Box(const char* text) {
    MessageBoxA(nullptr, text, "DirectInput Sample", MB_OK);
}

// Being noexcept, it may return null; the new expression then skips the constructor and yields
// null, which callers must test.
void* HVInputDevice::operator new(std::size_t n) noexcept {
    return Input_New(n);
}

void HVInputDevice::operator delete(void* object) {
    Input_Delete(object);
}

HVInputDevice::HVInputDevice(i32 bufferSize) {
    if (bufferSize > 0) {
        records_ = static_cast<DIDEVICEOBJECTDATA*>(
            Input_New(static_cast<std::size_t>(bufferSize) * sizeof(DIDEVICEOBJECTDATA)));
        // Without its buffer the device reads nothing rather than into null.
        if (records_) bufferSize_ = bufferSize;
    }
    if (g_liveDevices++ == 0) InitializeCriticalSection(&Input_Lock);
}

HVInputDevice::~HVInputDevice() {
    // Must come first, since the running thread uses the device, the event and the record buffer
    // released below.
    Stop_Thread();
    created_ = 0;
    if (device_) {
        // DirectInput refuses to change the event of an acquired device, so Unacquire comes first;
        // the event must be detached before its handle is closed.
        device_->Unacquire();
        device_->SetEventNotification(nullptr);
        device_->Release();
        device_ = nullptr;
    }
    if (event_) CloseHandle(event_);
    event_ = nullptr;
    Input_Delete(records_);
    records_ = nullptr;
    if (--g_liveDevices == 0) {
        if (g_directInput) g_directInput->Release();
        g_directInput = nullptr;
        DeleteCriticalSection(&Input_Lock);
    }
}

// May be called again: existing DirectInput, device, event and thread objects are kept while
// format, cooperation and buffer size are set anew.
HVInputDevice::OpenResult HVInputDevice::Open(HINSTANCE instance, HWND window, i32 useThread,
                                              const InputDeviceGuid& guid,
                                              const DIDATAFORMAT& format, DWORD cooperation) {
    if (!g_directInput &&
        Failed(DirectInputCreateA(instance, DIRECTINPUT_VERSION, &g_directInput, nullptr))) {
        Input_Box("DirectInputCreate");
        return OpenResult::Failed;
    }
    if (!device_ && Failed(g_directInput->CreateDevice(guid, &device_, nullptr))) {
        Input_Box("CreateDevice");
        return OpenResult::Failed;
    }
    if (Failed(device_->SetDataFormat(&format))) {
        Input_Box("SetDataFormat");
        return OpenResult::Failed;
    }
    if (Failed(device_->SetCooperativeLevel(window, cooperation))) {
        Input_Box("SetCooperativeLevel");
        return OpenResult::NoCooperation;
    }
    DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE},
                     static_cast<DWORD>(bufferSize_)};
    if (Failed(device_->SetProperty(DIPROP_BUFFERSIZE, &size.diph))) {
        Input_Box("Set buffer size(SysMouse)");
        return OpenResult::Failed;
    }
    if (useThread == 1) {
        if (!thread_.joinable() && !event_) {
            // An auto-reset event, so one finished wait consumes the signal.
            event_ = CreateEventA(nullptr, 0, 0, nullptr);
            if (event_ && Failed(device_->SetEventNotification(event_)))
                Input_Box("SetEventNotification Error");
        }
        if (event_ && !thread_.joinable()) thread_ = std::thread(&HVInputDevice::Thread_Main, this);
    }
    return OpenResult::Opened;
}

i32 HVInputDevice::Activate() {
    if (!device_) return 1;
    HRESULT result = device_->Acquire();
    active_ = 1;
    if (thread_.joinable()) {
        Resume_Thread();
        Read_State();
    }
    return result == DI_OK;
}

// Taking Input_Lock waits for a holder to finish before the flag is set. Thread_Main drops
// gateLock_ before it processes data, so the two locks are not taken in opposite order there.
i32 HVInputDevice::Deactivate() {
    if (!device_) return 1;
    HRESULT result = device_->Unacquire();
    active_ = 0;
    if (thread_.joinable()) {
        EnterCriticalSection(&Input_Lock);
        Suspend_Thread();
        LeaveCriticalSection(&Input_Lock);
    }
    return result == DI_OK;
}

i32 HVInputDevice::Read_Buffered(DWORD flags) {
    recordsRead_ = 0;
    if (!created_ || !device_ || !records_) return 0;
    for (;;) {
        // Reset on each pass because GetDeviceData takes the capacity in n and overwrites it with
        // the number of records read.
        DWORD n = static_cast<DWORD>(bufferSize_);
        HRESULT result = device_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records_, &n, flags);
        recordsRead_ = static_cast<i32>(n);
        if (result != DIERR_INPUTLOST) return 1;
        if (Failed(device_->Acquire())) {
            recordsRead_ = 0;
            return 0;
        }
    }
}

i32 HVInputDevice::Read_Immediate(DWORD size, void* destination) {
    if (!created_ || !device_) return 0;
    for (;;) {
        HRESULT result = device_->GetDeviceState(size, destination);
        if (result != DIERR_INPUTLOST) return result >= 0 ? 1 : 0;
        if (Failed(device_->Acquire())) return 0;
    }
}

// With a null buffer and the peek flag, GetDeviceData only counts the waiting records and leaves
// them in place.
i32 HVInputDevice::Nothing_Pending() {
    if (!device_) return 1;
    DWORD n = INFINITE;
    device_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &n, DIGDD_PEEK);
    return n == 0;
}

void HVInputDevice::Thread_Main() {
    for (;;) {
        DWORD result = MsgWaitForMultipleObjects(1, &event_, 0, INFINITE, QS_ALLINPUT);
        {
            // A wake-up that came just before parking is kept in result, so its data is still
            // handled after Resume_Thread if active_ is set.
            std::unique_lock<std::mutex> hold(gateLock_);
            gate_.wait(hold, [this] { return stop_ || !suspended_; });
            if (stop_) return;
        }
        if (result == WAIT_OBJECT_0 && active_) Process_Buffered_Data();
    }
}

// A suspended thread parks at its next wake-up, never inside a record, so it
// cannot be stopped while it holds Input_Lock.
void HVInputDevice::Suspend_Thread() {
    std::lock_guard<std::mutex> hold(gateLock_);
    suspended_ = true;
}

void HVInputDevice::Resume_Thread() {
    {
        // Changed under gateLock_ so the thread cannot miss the notification between testing the
        // flag and going to sleep.
        std::lock_guard<std::mutex> hold(gateLock_);
        suspended_ = false;
    }
    gate_.notify_all();
}

void HVInputDevice::Stop_Thread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(gateLock_);
        stop_ = true;
    }
    // Both wake-ups are needed: the notification reaches a thread parked at the gate, SetEvent one
    // still waiting for input. stop_ is set before either.
    gate_.notify_all();
    SetEvent(event_);
    thread_.join();
}
