// Path tracer tests: a path grid drawn as text ('#' a wall, 'T' the target
// object, '.' free), one path cell a character, with the tracer of its
// terrain size, and a route record of the last search.
#pragma once

#include <string>
#include <vector>

#include "tests/world/world_fixture.h"
#include "world/path/path_tracer.h"

namespace world_test {

struct Route {
    i32 result = -1;
    std::vector<u32> points;
};

class TracerEnv : public WorldEnv {
  protected:
    // The grid's width must be a multiple of 4 and its height of 2 (whole
    // 64 x 32 tiles); the pool holds one node a tile unless given.
    void Draw(const std::vector<std::string>& rows, i32 pool = -1) {
        const i32 width = static_cast<i32>(rows[0].size());
        const i32 height = static_cast<i32>(rows.size());
        ASSERT_EQ(PathMap_Create(width * 16, height * 16, 16, 16), 1);
        ASSERT_EQ(PathTracer_Create(pool < 0 ? width / 4 : pool, pool < 0 ? height / 2 : 1), 1);
        for (i32 cy = 0; cy < height; ++cy)
            for (i32 cx = 0; cx < width; ++cx) {
                const char c = rows[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)];
                Path_Map->At(cx, cy)->object = c == '#' ? &wall : c == 'T' ? &target : nullptr;
            }
    }
    Route Trace(u32 start, u32 goal, i32 max = 100, i32 mode = 1, i32 stop = 0,
                PathFlags* flags = nullptr, i32 ignoreMoving = 0) {
        Route r;
        u32 buffer[200] = {};
        i32 count = -1;
        r.result = PathTracer_FindPath(&start, 0, 0, &goal, stop, buffer, &count, max, mode,
                                       ignoreMoving, flags);
        r.points.assign(buffer, buffer + (count > 0 ? count : 0));
        return r;
    }
    static bool All_Marks_Clear() {
        for (i32 i = 0; i < Path_Map->columns * Path_Map->rows; ++i)
            if (Path_Map->cells[i].flag) return false;
        return true;
    }
    // Whether a waypoint lies in a free cell by the grid's point rule.
    static bool In_Free_Cell(u32 p) { return Path_Map->IsCellFree(p, nullptr, 0) == 1; }

    K2Object wall;
    K2Object target;
};

}  // namespace world_test
