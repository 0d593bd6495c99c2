// The battle view's scrolling state: when the scroll started and last
// stepped (milliseconds of timeGetTime), the keyboard-scroll flag the
// battle input sets, the step limit and acceleration of the scroll speed,
// and the edge cursor's corner squares, fixed at the first edge test.
#pragma once

#include "platform/types.h"

constexpr i32 SCROLL_RAMP_MS = 200;
constexpr i32 SCROLL_CORNER = 30;
constexpr i32 JOB_MAP_SCROLL = 9000;
// The arrow keys' scan codes.
constexpr i32 SCAN_UP = 200;
constexpr i32 SCAN_DOWN = 208;
constexpr i32 SCAN_LEFT = 203;
constexpr i32 SCAN_RIGHT = 205;
// Edge cursor shapes: corners, then the four sides.
enum EdgeCursor : i32 {
    EDGE_UP_LEFT = 9,
    EDGE_DOWN_LEFT = 10,
    EDGE_LEFT = 11,
    EDGE_UP_RIGHT = 12,
    EDGE_DOWN_RIGHT = 13,
    EDGE_RIGHT = 14,
    EDGE_UP = 15,
    EDGE_DOWN = 16
};

struct MapScrollState {
    u32 startMs = 0;
    u32 lastStepMs = 0;
    i32 keyScroll = 0;
    i32 largestStep = 36;
    float factor = 4.0f;
    // The corner squares' far sides, from the screen size at the first test.
    bool cornersSet = false;
    i32 cornerRight = 0;
    i32 cornerBottom = 0;
};
extern MapScrollState Map_Scroll;

// The step of a scroll at now: rising over the first SCROLL_RAMP_MS, then
// elapsed x factor, never above the largest step. A step of 0 leaves the
// times as they were.
i32 Map_Scroll_Step(u32 now);
// Registers the scroll job under its id.
void Install_Map_Scroll();
