// A generated skirmish field of any size on the demo installation: the demo
// valley's title, briefing and ground on columns x rows cells (a cell is 64 x
// 32 pixels), one start for each team spread over a 3 x 3 grid of sectors
// (opposite corners first, then the edges' middles), each with three KI
// sites, two ORE sites and a village beside it, two KI sites and an ORE site
// in every sector no start takes (where bases expand to), and short lines of boulders drawn from
// the seed, clear of every start and site. The same field and seed give the
// same map. The last start is no team's, as random starts want.
#pragma once

#include "tools/formats/map_writer.h"

struct DemoSkirmishField {
    int columns = 128;
    int rows = 256;
    int teams = 4;  // 1..8
    int seed = 1;
};

// The set-up records give the teams the demo's three tribes in turn.
mapfile::MapFile Demo_Skirmish_Map_File(const DemoSkirmishField& field);
