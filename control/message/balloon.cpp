/*
 * Keeps the single help balloon: its text, the rectangle worked out from the button's corner and
 * the font, and its drawing. Balloon_SetText copies the text, adds the costs that the flags ask
 * for, places the box and registers it for refresh; Balloon_Draw later paints the parts that the
 * refresh list covers. Setting, hiding and drawing work on Help_Balloon and do nothing until
 * Balloon_Create has made it. An empty text is the hidden state.
 */
#include "control/message/balloon.h"

#include <cstdio>
#include <cstring>

#include "control/repaint/refresh_regions.h"
#include "control/select/unit_control.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "core/shell/game_fonts.h"
#include "core/shell/game_state.h"
#include "core/tables/game_tables.h"
#include "engine/display/display_state.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "units/build/build_hooks.h"

Balloon* Help_Balloon = nullptr;

namespace {

constexpr i32 BALLOON_PAGE = 1;
constexpr i32 BALLOON_TEXT_MAX = 256;
constexpr i32 NO_FONT_RISE = 15;
constexpr i32 BALLOON_GAP = 4;
// A spell button whose mana cost is another definition's.
constexpr i32 SPELL_SHARED_MANA = 2277;
constexpr i32 SPELL_SHARED_MANA_SOURCE = 2936;
// The kinds whose population cost reads as monsters.
constexpr i32 MONSTER_POP_KINDS[] = {1052, 1054, 1108, 1112, 1115, 1120, 1121};

bool In(i64 id, i64 lo, i64 hi) {
    return id >= lo && id <= hi;
}

// The room left is worked out from the size of Balloon::text, so text must be that buffer; a value
// that does not fit is cut short rather than written past the end.
void Append(char* text, const char* format, i32 value) {
    const std::size_t used = std::strlen(text);
    std::snprintf(text + used, sizeof Balloon::text - used, format, value);
}

bool Monster_Kind(i32 id) {
    for (i32 k : MONSTER_POP_KINDS)
        if (k == id) return true;
    return false;
}

// The next level of an upgrade and what each level already made adds to
// its Ki and ore costs, for the first selected unit's team; without one
// the balloon shows neither.
bool Upgrade_Terms(i32 id, i32* level, i32* extra) {
    K2Object* unit = GetFirstSelected();
    if (!unit) return false;
    const i32 team = unit->GetTeam();
    // With two levels done and a step of 50, level becomes 3 and extra 100. Without the techCount
    // hook no level counts as done: level 1, extra 0.
    const i32 done = Build_Hooks.techCount ? Build_Hooks.techCount(team, id) : 0;
    const ObjectDef* d = unit->GetDefinition();
    *level = done + 1;
    *extra = done * GetUpgradeCostStep(d ? d->GetSizeClass() : 0, 0);
    return true;
}

// An id without a definition adds nothing. Each cost is tested before the upgrade extra is added,
// so a base cost of 0 stays hidden whatever the level.
void Append_Values(char* text, i32 flags, i32 id) {
    const ObjectDef* d = Find_Definition(id);
    if (!d) return;
    i32 extra = 0;
    if (In(id, 21000, 21999)) {
        i32 level;
        if (Upgrade_Terms(id, &level, &extra)) Append(text, " [Level: %d]", level);
    }
    if (flags & BALLOON_MANA) {
        const ObjectDef* source =
            id == SPELL_SHARED_MANA ? Find_Definition(SPELL_SHARED_MANA_SOURCE) : d;
        const i32 mana = source ? source->GetManaCost() : 0;
        if (mana != 0) Append(text, " [Mana: %d]", mana);
    }
    if ((flags & BALLOON_KI) && d->GetKiCost() != 0)
        Append(text, " [Ki: %d]", d->GetKiCost() + extra);
    if ((flags & BALLOON_ORE) && d->GetOreCost() != 0)
        Append(text, " [Ore: %d]", d->GetOreCost() + extra);
    if ((flags & (BALLOON_ORE | BALLOON_KI)) && !In(id, 1501, 1999) && d->GetPopulation() != 0)
        Append(text, Monster_Kind(id) ? " [Mon: %d]" : " [Pop: %d]", d->GetPopulation());
}

// The distance from the button's top edge up to the balloon's top: with a font 16 high it is 20,
// so for y = 100 the box runs from 80 to 96.
i32 Font_Rise() {
    const Font* font = SystemFont ? Font_Record(SystemFont) : nullptr;
    if (!font) return NO_FONT_RISE;
    const i32 height = font->kind == FONT_PROPORTIONAL ? font->boxHeight : font->cellHeight;
    return height + BALLOON_GAP;
}

u32 Top_Left(const Balloon& b) {
    return Pack_Point(b.left, b.top);
}
u32 Bottom_Right(const Balloon& b) {
    return Pack_Point(b.right, b.bottom);
}

}  // namespace

Balloon* Balloon_Create() {
    Balloon_Delete();
    Help_Balloon = new Balloon{};
    Help_Balloon->fillColour = static_cast<u16>(
        Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(71, 70, 127) : 0);
    Help_Balloon->page = BALLOON_PAGE;
    Help_Balloon->textColour = -1;
    return Help_Balloon;
}

void Balloon_Delete() {
    delete Help_Balloon;
    Help_Balloon = nullptr;
}

i32 Balloon_SetText(i32 x, i32 y, i32, i32 length, const char* text, i32 flags,
                    std::intptr_t objectId) {
    Balloon* b = Help_Balloon;
    if (!b || !text || !text[0] || length <= 0 || length > BALLOON_TEXT_MAX) return 0;
    // length counts the closing zero: for a four-letter word it is 5, and the last copied byte is
    // overwritten with 0. The limit of 256 keeps the copy inside the 257-byte buffer.
    std::memcpy(b->text, text, static_cast<std::size_t>(length));
    b->text[length - 1] = 0;
    if (!battleRunning) {
        // Outside a battle the text is cut at its first bracket, and then the blanks before it go:
        // "Stop [S]" becomes "Stop".
        if (char* bracket = Text_FindChar(b->text, '[')) *bracket = 0;
        Text_TrimTrailing(b->text, ' ');
    }
    // The ranges are tested on the full-width value before it is narrowed to i32, so a larger
    // value cannot pass for an id.
    if (flags != 0 && (In(objectId, 1001, 2999) || In(objectId, 20000, 21999)))
        Append_Values(b->text, flags, static_cast<i32>(objectId));
    const i32 width = SystemFont ? Get_Text_Width(SystemFont, b->text) : 0;
    b->left = x;
    b->top = y - Font_Rise();
    b->bottom = y - BALLOON_GAP;
    b->right = x + width - 1;
    AddRefreshRect(Top_Left(*b), Bottom_Right(*b));
    return 1;
}

i32 Balloon_Hide() {
    Balloon* b = Help_Balloon;
    if (!b || !b->text[0]) return 0;
    b->text[0] = 0;
    // The rectangle outlives the text, which lets this refresh wipe the place where the balloon
    // stood.
    AddRefreshRect(Top_Left(*b), Bottom_Right(*b));
    return 1;
}

void Balloon_Clear() {
    if (Help_Balloon) Help_Balloon->text[0] = 0;
}

i32 Balloon_Shown_Now() {
    return Help_Balloon && Help_Balloon->text[0] ? 1 : 0;
}

void Balloon_Draw(u32, u32) {
    Balloon* b = Help_Balloon;
    Font* font = SystemFont ? Font_Record(SystemFont) : nullptr;
    if (!Balloon_Shown_Now() || !font) return;
    for (i32 i = 0; i < GetRefreshRectCount(); ++i) {
        const RefreshRect* r = GetRefreshRect(i);
        u32 min, max;
        if (!r ||
            !Rect_Intersect(r->topLeft, r->bottomRight, Top_Left(*b), Bottom_Right(*b), &min, &max))
            continue;
        const i32 x0 = Point_X(min), y0 = Point_Y(min), x1 = Point_X(max), y1 = Point_Y(max);
        Set_Font_Clip(SystemFont, x0, y0, x1, y1);
        // The text starts at the balloon's corner for each overlap and only the clip changes, so
        // pieces drawn in separate passes line up. The fill comes before the text, which it would
        // otherwise cover.
        Set_Font_Cursor(SystemFont, b->left, b->top);
        font->textColor = b->textColour;
        if (Driver_Table.Drv_Set_Viewport) Driver_Table.Drv_Set_Viewport(x0, y0, x1, y1);
        if (Driver_Table.Drv_Fill_Rect_Half)
            Driver_Table.Drv_Fill_Rect_Half(b->page, static_cast<i16>(x0), static_cast<i16>(y0),
                                            b->fillColour, static_cast<u16>(x1 - x0 + 1),
                                            static_cast<u16>(y1 - y0 + 1));
        Draw_Text(SystemFont, b->text);
    }
}
