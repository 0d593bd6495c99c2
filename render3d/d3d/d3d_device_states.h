// Small device-state groups the Direct3D driver sets in several places.
#pragma once

#include "platform/d3d.h"

// Blending on, by the source alpha.
void Set_Default_Blend(IDirect3DDevice3* device);
// Stage 0 of the current device.
void Stage0(D3DTEXTURESTAGESTATETYPE state, DWORD value);
// A render state of the current device.
void State(D3DRENDERSTATETYPE state, DWORD value);
