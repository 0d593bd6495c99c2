// The fog grid's cells with the saved game: one block of four bytes a cell.
#include <bit>

#include "core/save/save_load_manager.h"
#include "world/fog/fog.h"
#include "world/fog/fog_grid.h"

// The cells are moved as they lie in memory, which is the file's
// little-endian layout only on a little-endian host.
static_assert(std::endian::native == std::endian::little);

i32 Fog_SL(SaveLoadManager* s) {
    if (!Fog_Grid) return 0;
    const u32 bytes = static_cast<u32>(Fog_Grid->CellCount()) * sizeof(FogCell);
    if (!s->SLBytes(Fog_Grid->cells, bytes)) return 0;
    if (!s->IsLoading()) return 1;
    // A sight above core would index past the fog frame table when drawn.
    for (i32 k = 0; k < Fog_Grid->CellCount(); ++k)
        if (Fog_Grid->cells[k].sight > FOG_CORE) return 0;
    return 1;
}
