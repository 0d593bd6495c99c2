// The base of the input devices: a DirectInput device read in buffered mode,
// its record buffer and the input thread that processes records as their
// event arrives.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "platform/input.h"
#include "platform/sync.h"
#include "platform/types.h"

// Orders the mouse's input thread against cursor drawing on the main thread.
extern CRITICAL_SECTION Input_Lock;

// The box every input failure shows (no owner, MB_OK, "DirectInput Sample").
void Input_Box(const char* text);

class HVInputDevice {
  public:
    explicit HVInputDevice(i32 bufferSize);
    virtual ~HVInputDevice();
    HVInputDevice(const HVInputDevice&) = delete;
    HVInputDevice& operator=(const HVInputDevice&) = delete;

    // Device objects live in the engine heap; a failed allocation yields null.
    static void* operator new(std::size_t n) noexcept;
    static void operator delete(void* object);

    virtual i32 Process_Buffered_Data() = 0;
    virtual i32 Create(HINSTANCE instance, HWND window, i32 useThread) = 0;
    virtual i32 Read_State() = 0;

    i32 Activate();
    i32 Deactivate();

    bool Is_Created() const { return created_ != 0; }
    bool Is_Active() const { return active_ != 0; }
    bool Has_Thread() const { return thread_.joinable(); }

  protected:
    enum class OpenResult { Failed, NoCooperation, Opened };
    // The creation steps both devices share: DirectInput, device, format,
    // cooperative level, buffer size, event and thread.
    OpenResult Open(HINSTANCE instance, HWND window, i32 useThread, const InputDeviceGuid& guid,
                    const DIDATAFORMAT& format, DWORD cooperation);
    // Buffered read into the record buffer; 1 with recordsRead_ records.
    i32 Read_Buffered(DWORD flags);
    // Current state into destination; 1 on success.
    i32 Read_Immediate(DWORD size, void* destination);
    // 1 when no buffered record waits.
    i32 Nothing_Pending();
    // Ends the input thread (stop flag, signal, join). Subclasses call it
    // first in their destructors, before they free what the thread uses.
    void Stop_Thread();

    std::atomic<i32> created_{0};
    std::atomic<i32> active_{0};
    std::thread thread_;
    HANDLE event_ = nullptr;
    i32 bufferSize_ = 0;
    IDirectInputDevice* device_ = nullptr;
    DIDEVICEOBJECTDATA* records_ = nullptr;
    i32 recordsRead_ = 0;

  private:
    void Thread_Main();
    void Suspend_Thread();
    void Resume_Thread();

    std::mutex gateLock_;
    std::condition_variable gate_;
    bool suspended_ = false;
    bool stop_ = false;
};
