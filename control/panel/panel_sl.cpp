// The battle panel's state in a saved game: the selection summary, then
// eight 4-byte fields, each little-endian (104 bytes). The target-command
// word is not among them: a loaded game starts with no order waiting for a
// map click. Every machine keeps its own
// panel, so none of it enters the state digest. A loaded state is checked
// before it replaces the one in memory: a page the button area could not
// show would otherwise stop the program at the next rebuild.
#include "control/panel/battle_panel.h"
#include "control/panel/panel_hooks.h"
#include "control/panel/panel_tables.h"
#include "core/defs/definitions.h"
#include "core/save/save_load_manager.h"

namespace {

// Mixed selections: no carrier, only carriers, both.
constexpr i32 MIXED_GROUPS[] = {100, 101, 102};
// Sides have the values 0 to 5; some give structures pages of their own.
constexpr i32 SIDE_VALUES = 6;

i32 SL_Field(SaveLoadManager* s, i32* field) {
    return s->SLLook(field, 4);
}

bool Is_Flag(i32 v) {
    return v == 0 || v == 1;
}

// The number of kinds the summary names; -1 when an entry is malformed.
i32 Summary_Kinds(const BattlePanelState& st) {
    i32 kinds = 0;
    for (const SelectionKind& k : st.summary) {
        if (k.count < 0 || k.count > MAX_SELECTED) return -1;
        if (k.id != 0 && !Find_Definition(k.id)) return -1;
        if (k.count == 0) continue;
        if (k.id == 0) return -1;
        ++kinds;
    }
    return kinds;
}

i32 First_Kind(const BattlePanelState& st) {
    for (const SelectionKind& k : st.summary)
        if (k.count > 0) return k.id;
    return 0;
}

// The pages every group the selection may use holds: the kind's own group
// and its side's alternative, or the mixed selections' groups, or the
// palette's with nothing selected. 0 when none of them exists.
i32 Usable_Pages(const BattlePanelState& st, i32 kinds) {
    i32 pages = 0;
    auto take = [&pages](i32 id) {
        const PageGroup* g = Find_Page_Group(id);
        if (g && (pages == 0 || g->pageCount < pages)) pages = g->pageCount;
    };
    if (kinds == 1) {
        for (i32 side = 0; side < SIDE_VALUES; ++side)
            take(Side_Page_Group_Id(First_Kind(st), side));
    } else if (kinds == 0) {
        take(PALETTE_GROUP);
    } else {
        for (i32 id : MIXED_GROUPS) take(id);
    }
    return pages;
}

bool Page_Fits(const BattlePanelState& st, i32 kinds) {
    const i32 pages = Usable_Pages(st, kinds);
    // Without a group the area stays empty and the page is never used.
    return st.page >= 0 && (pages == 0 ? st.page == 0 : st.page < pages);
}

bool Valid(const BattlePanelState& st) {
    const i32 kinds = Summary_Kinds(st);
    if (kinds < 0) return false;
    if (st.pageGroupCount < 0 || st.pageGroupCount > MAX_PAGE_GROUPS) return false;
    // A game saved on another installation's tables names other pages.
    if (PageIndexCount > 0 && st.pageGroupCount != PageIndexCount) return false;
    if (!Page_Fits(st, kinds)) return false;
    if (!Is_Flag(st.rebuildButtons) || !Is_Flag(st.rebuildInfo) || !Is_Flag(st.palettePageFlag) ||
        !Is_Flag(st.balloonShown))
        return false;
    return st.palettePage >= 0 && st.palettePage < PALETTE_PAGES;
}

}  // namespace

i32 SLBattlePanelVar(SaveLoadManager* s) {
    BattlePanelState st = Battle_Panel;
    for (SelectionKind& k : st.summary)
        if (!SL_Field(s, &k.count) || !SL_Field(s, &k.id)) return 0;
    i32* fields[] = {&st.pageGroupCount, &st.page,         &st.rebuildButtons,
                     &st.rebuildInfo,    &st.pendingEvent, &st.palettePageFlag,
                     &st.palettePage,    &st.balloonShown};
    for (i32* f : fields)
        if (!SL_Field(s, f)) return 0;
    if (!s->IsLoading() || s->IsDigest()) return 1;
    if (!Valid(st)) return 0;
    st.targetCommand = 0;
    Battle_Panel = st;
    return 1;
}
