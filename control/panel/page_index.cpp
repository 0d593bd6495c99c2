/*
 * Groups the button page rows by object id and finds an object's group by binary search. The index
 * must be built before a lookup, since the lookups read the shared array and count that the build
 * fills; until then they find nothing. Groups point into the rows they were built from, so those
 * rows must outlive the index. For a selected structure, its side's own pages are tried before the
 * ordinary ones.
 */
#include "control/panel/panel_tables.h"
#include "control/select/unit_control.h"
#include "core/object/k2object.h"

PageGroup PageIndex[MAX_PAGE_GROUPS];
i32 PageIndexCount;
PanelTableHooks Panel_Table_Hooks;

namespace {

// The structure kinds with pages of their own for one side of their faction.
struct SideAlternative {
    i32 side;
    i32 kinds[5];
};
constexpr SideAlternative SIDE_ALTERNATIVES[] = {
    {5, {1503, 1504, 1509, 1512, 1514}},
    {3, {1522, 1529, 1533, 0, 0}},
    {1, {1543, 1544, 1547, 1553, 1555}},
};
constexpr i32 SIDE_GROUP_OFFSET = 400;

}  // namespace

i32 Build_Page_Index_Of(const ButtonPage* rows, i32 count) {
    // The count stays 0 until the whole table has passed, so a failed build leaves an empty index
    // and not half of one.
    PageIndexCount = 0;
    i32 groups = 0;
    for (i32 r = 0; r < count; ++r) {
        if (groups > 0 && rows[r].objectId == PageIndex[groups - 1].objectId) {
            ++PageIndex[groups - 1].pageCount;
            continue;
        }
        // Ids must ascend, or the binary search would miss groups. Ids 10, 10, 12 make two groups,
        // with two pages from row 0 and one from row 2.
        if (groups > 0 && rows[r].objectId < PageIndex[groups - 1].objectId) return 0;
        if (groups == MAX_PAGE_GROUPS) return 0;
        PageIndex[groups++] = PageGroup{rows[r].objectId, 1, r, &rows[r]};
    }
    PageIndexCount = groups;
    return 1;
}

i32 Build_Page_Index() {
    return Build_Page_Index_Of(ButtonPages, PAGE_ROW_COUNT);
}

const PageGroup* Find_Page_Group(i32 objectId) {
    // Only the groups built: the slots after them are not in order.
    i32 low = 0;
    i32 high = PageIndexCount - 1;
    while (low <= high) {
        const i32 middle = low + (high - low) / 2;
        if (PageIndex[middle].objectId == objectId) return &PageIndex[middle];
        if (PageIndex[middle].objectId < objectId)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

i32 Side_Page_Group_Id(i32 objectId, i32 side) {
    for (const SideAlternative& alternative : SIDE_ALTERNATIVES) {
        if (alternative.side != side) continue;
        // For side 5, kind 1503 becomes group 1903.
        for (i32 kind : alternative.kinds)
            if (kind == objectId) return objectId + SIDE_GROUP_OFFSET;
    }
    return objectId;
}

const PageGroup* GetPageGroup(i32 objectId) {
    K2Object* first = GetFirstSelected();
    // The side is known through the selected object, so the asked id must be that object's kind.
    if (first && first->ID() == objectId && first->IsStructure() && Panel_Table_Hooks.teamSide) {
        const i32 group =
            Side_Page_Group_Id(objectId, Panel_Table_Hooks.teamSide(first->GetTeam()));
        if (const PageGroup* alternative = Find_Page_Group(group)) return alternative;
    }
    return Find_Page_Group(objectId);
}
