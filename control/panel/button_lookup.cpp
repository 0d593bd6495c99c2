/*
 * Finds button rows by id and a palette button's unit: the unit-type and portrait tables are
 * searched by halving, so both must stay sorted by ascending id, while the palette pairs are
 * walked in order.
 */
#include "control/panel/panel_tables.h"

namespace {

// Binary search on the row's id over a table sorted by it.
const PanelButtonDef* Find_Button_By_Id(const PanelButtonDef* rows, i32 count, i32 id) {
    i32 low = 0;
    i32 high = count - 1;
    while (low <= high) {
        const i32 middle = low + (high - low) / 2;
        if (rows[middle].id == id) return &rows[middle];
        if (rows[middle].id < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

}  // namespace

i32 Palette_Unit_Of(i32 buttonId) {
    // A pair with unit id 0 ends the list, so 0 is free to mean not found.
    for (const PalettePair* pair = PalettePairs; pair->unitId != 0; ++pair)
        if (pair->buttonId == buttonId) return pair->unitId;
    return 0;
}

const PanelButtonDef* Find_Unit_Type_Button(i32 defId) {
    return Find_Button_By_Id(UnitTypeButtons, UNIT_TYPE_BUTTONS, defId);
}

const PanelButtonDef* Find_Portrait_Button(i32 defId) {
    return Find_Button_By_Id(PortraitButtons, PORTRAIT_BUTTONS, defId);
}
