// The fog grid's cells with the saved game: one block of four bytes a cell.
// A load refuses cells that could not be drawn.
#include <bit>

#include "core/defs/definitions.h"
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
    for (i32 k = 0; k < Fog_Grid->CellCount(); ++k) {
        const FogCell& cell = Fog_Grid->cells[k];
        // A sight above core would index past the fog frame table when drawn.
        if (cell.sight > FOG_CORE) return 0;
        // A remembered structure is drawn through its definition, which
        // must be there: a saved game cannot stop the drawing.
        const i32 id = cell.structure & FOG_STRUCTURE_ID_MASK;
        if (id >= FOG_STRUCTURE_FIRST && id <= FOG_STRUCTURE_LAST && !Find_Definition(id)) return 0;
    }
    return 1;
}
