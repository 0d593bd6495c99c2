// Scrolling the battle view at the screen edge or with the arrow keys, and
// the scroll speed setting.
#include "world/map/map_scroll.h"

#include <algorithm>
#include <cmath>

#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "engine/display/display_state.h"
#include "engine/input/keyboard_api.h"
#include "engine/input/mouse_status.h"
#include "platform/clock.h"
#include "world/map/map.h"
#include "world/map/map_view_hooks.h"

MapScrollState Map_Scroll;

namespace {

// Over the settings 0 to 255 this adds 36 to the smallest step of 12, reaching 48; the factor
// below likewise gains 3 and runs from 2 to 5. SPEED_PER_FACTOR, 255 / 3, turns a factor back into
// a setting.
constexpr float STEP_PER_SPEED = 0.14117648f;
constexpr float FACTOR_PER_SPEED = 0.011764706f;
constexpr i32 STEP_MIN = 12;
constexpr i32 STEP_MAX = 48;
constexpr float FACTOR_MIN = 2.0f;
constexpr float FACTOR_MAX = 5.0f;
constexpr float SPEED_PER_FACTOR = 85.0f;

struct Direction {
    i32 dx, dy;
};

// The edge cursor's direction; (0, 0) for any other shape.
Direction Edge_Direction(i32 shape) {
    switch (shape) {
        case EDGE_UP_LEFT:
            return {-1, -1};
        case EDGE_DOWN_LEFT:
            return {-1, 1};
        case EDGE_LEFT:
            return {-1, 0};
        case EDGE_UP_RIGHT:
            return {1, -1};
        case EDGE_DOWN_RIGHT:
            return {1, 1};
        case EDGE_RIGHT:
            return {1, 0};
        case EDGE_UP:
            return {0, -1};
        case EDGE_DOWN:
            return {0, 1};
        default:
            return {0, 0};
    }
}

// Expects a pointer on the screen's border, which the caller has checked; that is why the last
// return needs no test. Corners come before sides: on a screen 800 wide, x = 10 on the top line
// gives the upper left corner, x = 400 plain up.
i32 Edge_Shape(i32 x, i32 y, i32 w, i32 h) {
    MapScrollState& s = Map_Scroll;
    if (!s.cornersSet) {
        s.cornerRight = w - SCROLL_CORNER;
        s.cornerBottom = h - SCROLL_CORNER;
        s.cornersSet = true;
    }
    const bool left = x <= SCROLL_CORNER;
    const bool right = x >= s.cornerRight;
    const bool top = y <= SCROLL_CORNER;
    const bool bottom = y >= s.cornerBottom;
    if (left && top) return EDGE_UP_LEFT;
    if (right && top) return EDGE_UP_RIGHT;
    if (left && bottom) return EDGE_DOWN_LEFT;
    if (right && bottom) return EDGE_DOWN_RIGHT;
    if (x == 0) return EDGE_LEFT;
    if (x >= w - 1) return EDGE_RIGHT;
    if (y == 0) return EDGE_UP;
    return EDGE_DOWN;
}

// Returns 0 so that callers can stop and report no scrolling in one statement.
i32 Stop_Scroll(Map& m) {
    m.scrolling = 0;
    return 0;
}

}  // namespace

i32 Map_Scroll_Step(u32 now) {
    MapScrollState& s = Map_Scroll;
    // Unsigned differences stay right when the millisecond clock wraps round to 0.
    const u32 held = now - s.startMs;
    const u32 elapsed = now - s.lastStepMs;
    i32 step = 0;
    if (held >= SCROLL_RAMP_MS)
        step = static_cast<i32>(static_cast<float>(elapsed) * s.factor);
    else
        step = static_cast<i32>(static_cast<float>(elapsed) * (s.factor / SCROLL_RAMP_MS) *
                                static_cast<float>(held));
    step = std::min(step, s.largestStep);
    // Leaving lastStepMs alone lets short intervals add up; otherwise frequent calls early in the
    // ramp would each round down to 0 and the view would never start.
    if (step == 0) return 0;
    s.lastStepMs = now;
    return step;
}

// Only the outermost pixels of the screen count as the edge. The cursor shape set here is what
// ScrollByEdge later reads as its direction.
i32 Map_EdgeScrollCursor() {
    const i32 x = MouseStatus.x;
    const i32 y = MouseStatus.y;
    const i32 w = Screen_Width;
    const i32 h = Screen_Height;
    if (x > 0 && x < w - 1 && y > 0 && y < h - 1) return 0;
    const i32 shape = Edge_Shape(x, y, w, h);
    if (shape != Game_Mouse_Shape) SetMouseShape(shape);
    return 1;
}

i32 Map::CheckScrollStart() {
    if (Map_EdgeScrollCursor() || Map_Scroll.keyScroll) {
        // The times are set only when a scroll begins; setting them at each check would restart
        // the ramp over and over.
        if (!scrolling) {
            scrolling = 1;
            Map_Scroll.startMs = Map_Scroll.lastStepMs = timeGetTime();
        }
        return 1;
    }
    return Stop_Scroll(*this);
}

i32 Map::ProcessScroll() {
    if (!scrolling) return 0;
    return Map_Scroll.keyScroll ? ScrollByKeys() : ScrollByEdge();
}

// A cursor changed to any other shape ends the scroll, as does a ScrollBy that returns 0. A step
// of 0 only waits, with scrolling still on.
i32 Map::ScrollByEdge() {
    const Direction d = Edge_Direction(Game_Mouse_Shape);
    if (d.dx == 0 && d.dy == 0) return Stop_Scroll(*this);
    const i32 step = Map_Scroll_Step(timeGetTime());
    if (step == 0) return 0;
    return ScrollBy(step * d.dx, step * d.dy) ? 1 : Stop_Scroll(*this);
}

i32 Map::ScrollByKeys() {
    Direction d{0, 0};
    // The first key held in this order wins, so the keys never scroll diagonally.
    if (Key_Is_Down(SCAN_UP))
        d = {0, -1};
    else if (Key_Is_Down(SCAN_DOWN))
        d = {0, 1};
    else if (Key_Is_Down(SCAN_LEFT))
        d = {-1, 0};
    else if (Key_Is_Down(SCAN_RIGHT))
        d = {1, 0};
    if (d.dx == 0 && d.dy == 0) {
        // The flag must go too, or the next CheckScrollStart would start the scroll again.
        Map_Scroll.keyScroll = 0;
        return Stop_Scroll(*this);
    }
    const i32 step = Map_Scroll_Step(timeGetTime());
    if (step == 0) return 0;
    if (ScrollBy(step * d.dx, step * d.dy)) return 1;
    Map_Scroll.keyScroll = 0;
    return Stop_Scroll(*this);
}

// Looks up the current map at each run, so the job can be registered before a map exists.
i32 Map_ScrollTask(Task*) {
    return CurrentMap ? CurrentMap->ProcessScroll() : 0;
}

// Rounded, not cut: the factor's float step lies a hair below most settings,
// and a cut setting would lose one each time the profile stores it.
i32 Map_GetScrollSpeed() {
    const i32 speed =
        static_cast<i32>(std::lround((Map_Scroll.factor - FACTOR_MIN) * SPEED_PER_FACTOR));
    return std::clamp(speed, 0, 255);
}

// Sets both the step limit and the factor, and returns the setting as clamped. A speed of 170
// gives a limit of 36 and a factor of 4, the values the state starts with.
i32 Map_SetScrollSpeed(i32 speed) {
    speed = std::clamp(speed, 0, 255);
    const float s = static_cast<float>(speed);
    Map_Scroll.largestStep =
        std::clamp(static_cast<i32>(s * STEP_PER_SPEED + 12.0f), STEP_MIN, STEP_MAX);
    Map_Scroll.factor = std::clamp(s * FACTOR_PER_SPEED + 2.0f, FACTOR_MIN, FACTOR_MAX);
    return speed;
}

void Install_Map_Scroll() {
    Register_Job(JOB_MAP_SCROLL, Map_ScrollTask);
}
