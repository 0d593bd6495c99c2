// The field of a battle benchmark: the demo map's title, team set-up and
// triggers on a generated map of columns x rows cells with a start in two
// opposite corners, each cell given its tile by the caller.
#pragma once

#include "tools/demo/demo_map.h"

template <class TileAt>
mapfile::MapFile Bench_Field(int columns, int rows, TileAt tileAt) {
    const mapfile::MapFile demo = Demo_Map_File();
    mapfile::MapFile m;
    m.columns = columns;
    m.rows = rows;
    m.title = demo.title;
    m.triggers = demo.triggers;
    m.starts = {{0, 1, 128, 128, 0}, {1, 1, columns * 64 - 128, rows * 32 - 128, 0}};
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            m.cell(column, row).tiles = {tileAt(column, row)};
    return m;
}
