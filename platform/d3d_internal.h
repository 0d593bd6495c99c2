// State shared by the parts of the Direct3D stand-in.
#pragma once

#include <array>

#include "platform/d3d.h"

constexpr int kD3DCallKinds = static_cast<int>(D3DCall::Load) + 1;

struct D3DControl {
    D3DConfig config = Platform_D3D_Default_Config();
    std::array<int, kD3DCallKinds> failAfter{};  // -1: never fails
    std::array<int, kD3DCallKinds> used{};
    D3DCallCounts totals;
    std::vector<IDirect3DDevice3*> devices;
    int liveObjects = 0;
    D3DControl() { failAfter.fill(-1); }
};

D3DControl& D3D_Control();
// Counts one use of a call; true when the tests made it fail.
bool D3D_Fails(D3DCall call);
// The configured driver and device, null when the index is out of range.
const D3DConfigDriver* D3D_Driver(int driver);
const D3DConfigDevice* D3D_Device(int driver, int device);
// The index of the driver with this identity (null: the primary), or -1.
int D3D_Find_Driver(const GUID* guid);
// Whether a device of the driver offers this texture format.
bool D3D_Texture_Format_Offered(int driver, const DDPIXELFORMAT& format);
// The hardware and software descriptions of a configured device.
void D3D_Device_Descriptions(int driver, int device, D3DDEVICEDESC* hardware,
                             D3DDEVICEDESC* software);
// Adds one to a count of a device and to the total.
void D3D_Count(D3DCallCounts& device, int D3DCallCounts::*field);
// A viewport's rectangle cut to a surface.
RECT D3D_Viewport_Rect(const D3DVIEWPORT2& viewport, const IDirectDrawSurface4& target);
