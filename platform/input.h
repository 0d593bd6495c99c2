// Buffered mouse and keyboard devices in the shape of DirectInput 5: create a
// device, give it a data format, a cooperative level and a buffer size, attach
// an event, acquire it and read its buffered records or its current state.
// The devices are fed by the backend's events (or by tests) through
// platform/input_feed.h. Numeric values of the results and flags are ours.
#pragma once

#include "platform/input_event.h"
#include "platform/types.h"
#include "platform/window.h"

using HRESULT = i32;
using HINSTANCE = void*;

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_BUFFEROVERFLOW = 1;  // success: records were lost since the last read
constexpr HRESULT DI_NOEFFECT = 2;        // success: already in the state asked for
constexpr HRESULT DIERR_INVALIDPARAM = -1;
constexpr HRESULT DIERR_NOTACQUIRED = -2;
constexpr HRESULT DIERR_INPUTLOST = -3;
constexpr HRESULT DIERR_NOTINITIALIZED = -4;
constexpr HRESULT DIERR_OUTOFMEMORY = -5;
constexpr HRESULT DIERR_ACQUIRED = -6;  // the call needs an unacquired device
constexpr HRESULT DIERR_OTHERAPPHASPRIO = -7;

constexpr DWORD DIRECTINPUT_VERSION = 0x0500;

// Which system device to create.
struct InputDeviceGuid {
    u32 kind;
};
extern const InputDeviceGuid GUID_SysMouse;
extern const InputDeviceGuid GUID_SysKeyboard;

// The predefined data formats: what GetDeviceState returns and which record
// offsets the buffered data carries.
struct DIDATAFORMAT {
    u32 kind;
    u32 stateSize;
};
extern const DIDATAFORMAT c_dfDIMouse;
extern const DIDATAFORMAT c_dfDIKeyboard;

constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

// Property headers; the only property is the buffer size, for the whole device.
struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};
struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};
enum DIPROPERTY : u32 { DIPROP_BUFFERSIZE = 1 };
constexpr DWORD DIPH_DEVICE = 0;

// One buffered record: which object changed (its offset in the state format),
// its new data, when, and a sequence number over all devices.
struct DIDEVICEOBJECTDATA {
    DWORD dwOfs;
    DWORD dwData;
    DWORD dwTimeStamp;
    DWORD dwSequence;
};
constexpr DWORD DIGDD_PEEK = 0x1;  // read records without removing them

// Record offsets of the mouse format; relative axes, buttons with bit 0x80 down.
constexpr DWORD DIMOFS_X = 0;
constexpr DWORD DIMOFS_Y = 4;
constexpr DWORD DIMOFS_Z = 8;
constexpr DWORD DIMOFS_BUTTON0 = 12;
constexpr DWORD DIMOFS_BUTTON1 = 13;
constexpr DWORD DIMOFS_BUTTON2 = 14;
constexpr DWORD DIMOFS_BUTTON3 = 15;

// The mouse state: movement since the last state read, and the buttons.
struct DIMOUSESTATE {
    i32 lX;
    i32 lY;
    i32 lZ;
    u8 rgbButtons[4];
};

// A keyboard's records have the key's scan code as offset; its state is 256
// bytes, one per scan code, bit 0x80 down.
constexpr DWORD KEYBOARD_STATE_SIZE = 256;

struct PlatformInputDevice;

class IDirectInputDevice {
  public:
    HRESULT SetDataFormat(const DIDATAFORMAT* format);
    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    HRESULT SetProperty(DIPROPERTY property, const DIPROPHEADER* header);
    // The event is signalled whenever a record is buffered; null detaches it.
    HRESULT SetEventNotification(HANDLE event);
    HRESULT Acquire();
    HRESULT Unacquire();
    // Reads up to *inOut records of recordSize bytes; *inOut becomes the
    // count read. A null buffer with DIGDD_PEEK counts the waiting records.
    HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, DWORD* inOut, DWORD flags);
    HRESULT GetDeviceState(DWORD size, void* state);
    u32 Release();

  private:
    friend class IDirectInput;
    explicit IDirectInputDevice(u32 kind);
    ~IDirectInputDevice();
    PlatformInputDevice* device_;
    u32 references_ = 1;
};

class IDirectInput {
  public:
    HRESULT CreateDevice(const InputDeviceGuid& guid, IDirectInputDevice** out, void* outer);
    u32 Release();

  private:
    friend HRESULT DirectInputCreateA(HINSTANCE, DWORD, IDirectInput**, void*);
    IDirectInput() = default;
    ~IDirectInput() = default;
    u32 references_ = 1;
};

HRESULT DirectInputCreateA(HINSTANCE instance, DWORD version, IDirectInput** out, void* outer);
