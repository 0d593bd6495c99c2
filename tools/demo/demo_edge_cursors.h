// The edge-scrolling cursors of the demo's cursor pack: one arrow for each
// direction the view scrolls to (north for the top edge and corners, south
// for the bottom ones, west and east for the sides), a shape and its set.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The arrows' shape names, north, south, west, east.
inline constexpr const char* DEMO_EDGE_CURSORS[4] = {"ZCURN000", "ZCURS000", "ZCURW000",
                                                     "ZCURE000"};
constexpr int DEMO_EDGE_CURSOR_SIZE = 24;

// name.SHP and name.HMX of each arrow.
std::vector<std::pair<std::string, std::string>> Demo_Edge_Cursor_Files();
