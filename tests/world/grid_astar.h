// A plain 4-neighbour A* over a grid of free and blocked cells: the yardstick
// the path tracer's reach and speed are measured against.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace grid_ref {

class GridAStar {
  public:
    GridAStar(int columns, int rows, std::vector<std::uint8_t> free)
        : columns(columns),
          rows(rows),
          free(std::move(free)),
          cost(static_cast<std::size_t>(columns * rows)) {}

    // The number of steps of a shortest 4-neighbour route, or -1 when the
    // goal cannot be reached. The start cell itself need not be free.
    int Steps(int sx, int sy, int gx, int gy) {
        if (sx == gx && sy == gy) return 0;
        if (!Free(gx, gy)) return -1;
        std::fill(cost.begin(), cost.end(), -1);
        using Entry = std::pair<int, int>;  // estimate, cell
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        const int start = sx + sy * columns;
        cost[static_cast<std::size_t>(start)] = 0;
        open.push({Estimate(sx, sy, gx, gy), start});
        static constexpr int DX[4] = {1, -1, 0, 0};
        static constexpr int DY[4] = {0, 0, 1, -1};
        while (!open.empty()) {
            const auto [estimate, cell] = open.top();
            open.pop();
            const int cx = cell % columns;
            const int cy = cell / columns;
            const int g = cost[static_cast<std::size_t>(cell)];
            if (estimate > g + Estimate(cx, cy, gx, gy)) continue;  // a stale entry
            if (cx == gx && cy == gy) return g;
            for (int k = 0; k < 4; ++k) {
                const int nx = cx + DX[k];
                const int ny = cy + DY[k];
                if (!Free(nx, ny)) continue;
                int& c = cost[static_cast<std::size_t>(nx + ny * columns)];
                if (c >= 0 && c <= g + 1) continue;
                c = g + 1;
                open.push({c + Estimate(nx, ny, gx, gy), nx + ny * columns});
            }
        }
        return -1;
    }

    bool Free(int cx, int cy) const {
        return cx >= 0 && cy >= 0 && cx < columns && cy < rows &&
               free[static_cast<std::size_t>(cx + cy * columns)];
    }

  private:
    static int Estimate(int x, int y, int gx, int gy) {
        return std::abs(gx - x) + std::abs(gy - y);
    }

    int columns;
    int rows;
    std::vector<std::uint8_t> free;
    std::vector<int> cost;
};

}  // namespace grid_ref
