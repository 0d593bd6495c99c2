// Generated battle grids for the path tracer: scattered rectangles of blocked
// path cells and blocked 64 x 32 tiles over an open field, with pairs of free
// start and goal cells, written straight into the path occupancy grid.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "core/object/k2object.h"
#include "tests/world/grid_astar.h"
#include "world/path/path_map.h"

namespace grid_ref {

struct FieldPair {
    int sx, sy, gx, gy;  // path cells
};

struct Field {
    int terrainColumns;
    int terrainRows;
    int columns;  // path cells
    int rows;
    std::vector<std::uint8_t> free;
    std::vector<FieldPair> pairs;
};

// A field of terrainColumns x terrainRows tiles whose blocked share of cells
// comes near `blocked` (at most 0.4), half by whole tiles and half by
// rectangles of 1 to 8 cells a side, and `pairs` start and goal cells drawn
// among the free ones.
inline Field Make_Field(int terrainColumns, int terrainRows, double blocked, int pairs,
                        unsigned seed) {
    Field f{terrainColumns, terrainRows, terrainColumns * 4, terrainRows * 2, {}, {}};
    f.free.assign(static_cast<std::size_t>(f.columns * f.rows), 1);
    std::mt19937 rng(seed);
    const int target = static_cast<int>(std::min(blocked, 0.4) * f.columns * f.rows);
    int count = 0;
    auto block = [&](int cx, int cy) {
        std::uint8_t& c = f.free[static_cast<std::size_t>(cx + cy * f.columns)];
        count += c;
        c = 0;
    };
    while (count < target / 2) {
        const int tx = static_cast<int>(rng() % static_cast<unsigned>(terrainColumns));
        const int ty = static_cast<int>(rng() % static_cast<unsigned>(terrainRows));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) block(tx * 4 + x, ty * 2 + y);
    }
    while (count < target) {
        const int w = 1 + static_cast<int>(rng() % 8);
        const int h = 1 + static_cast<int>(rng() % 8);
        const int x0 = static_cast<int>(rng() % static_cast<unsigned>(f.columns - w + 1));
        const int y0 = static_cast<int>(rng() % static_cast<unsigned>(f.rows - h + 1));
        for (int y = y0; y < y0 + h && count < target; ++y)
            for (int x = x0; x < x0 + w; ++x) block(x, y);
    }
    auto freeCell = [&](int* x, int* y) {
        do {
            *x = static_cast<int>(rng() % static_cast<unsigned>(f.columns));
            *y = static_cast<int>(rng() % static_cast<unsigned>(f.rows));
        } while (!f.free[static_cast<std::size_t>(*x + *y * f.columns)]);
    };
    for (int i = 0; i < pairs; ++i) {
        FieldPair p{};
        do {
            freeCell(&p.sx, &p.sy);
            freeCell(&p.gx, &p.gy);
        } while (p.sx == p.gx && p.sy == p.gy);
        f.pairs.push_back(p);
    }
    return f;
}

// Writes the field's blocked cells into the current path grid (of the
// field's size), each held by `blocker`.
inline void Apply_Field(const Field& f, K2Object* blocker) {
    for (int cy = 0; cy < f.rows; ++cy)
        for (int cx = 0; cx < f.columns; ++cx)
            Path_Map->At(cx, cy)->object =
                f.free[static_cast<std::size_t>(cx + cy * f.columns)] ? nullptr : blocker;
}

// The packed point the tracer is given for a path cell: its centre, moved
// down by the grid's bottom margin as a unit's position is.
inline std::uint32_t Cell_Point(int cx, int cy) {
    return Pack_XY(cx * PATH_CELL_SIZE + 8, cy * PATH_CELL_SIZE + 8 + Path_Map->bottomMargin);
}

}  // namespace grid_ref
