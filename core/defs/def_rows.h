// Row sizes of the definition record classes and of the other rows the
// definitions loader reads; the database writer builds its rows from these.
#pragma once

#include "platform/types.h"

constexpr i32 LABEL_ROW_SIZE = 9;
constexpr i32 TAG_ROW_SIZE = 9;
constexpr i32 SCALAR_ROW_SIZE = 13;
constexpr i32 EFFECT_ROW_SIZE = 17;
constexpr i32 RESEARCH_ROW_SIZE = 20;
constexpr i32 RESOURCE_STEP_ROW_SIZE = 20;
constexpr i32 PARAM_SET_ROW_SIZE = 24;
constexpr i32 GLOBAL_RESOURCE_ROW_SIZE = 24;
constexpr i32 TILE_ROW_SIZE = 45;
constexpr i32 BULLET_ROW_SIZE = 69;
constexpr i32 WEAPON_ROW_SIZE = 121;
constexpr i32 UNIT_ROW_SIZE = 227;

constexpr i32 DEF_NAME_OFFSET = 4;
constexpr i32 DEF_NAME_SIZE = 5;
constexpr i32 UNIT_WEAPON_IDS_OFFSET = 61;
constexpr i32 UNIT_WEAPON_SLOTS = 7;
constexpr i32 UNIT_SHADOW_OFFSET = 89;
constexpr i32 UNIT_SELECTOR_OFFSET = 121;
constexpr i32 WEAPON_BULLET_OFFSET = 9;
constexpr i32 WEAPON_LEVELS_OFFSET = 101;
constexpr i32 WEAPON_SKELETON_OFFSET = 109;

constexpr i32 SKELETON_ROW_SIZE = 63;
// Text rows: an id, then one text per code page.
constexpr i32 TEXT_ROW_SIZE = 214;
constexpr i32 TEXT_SIZE = 35;
constexpr i32 CODE_PAGE_COLUMNS = 6;
// Button rows: id, value, then a name and a help text per code page.
constexpr i32 BUTTON_ROW_SIZE = 968;
constexpr i32 BUTTON_TEXT_SIZE = 80;
constexpr i32 BUTTON_PAIRS_OFFSET = 8;
// Item rows: item id, kind, Ki cost, Ore cost, then a name and a value per
// code page.
constexpr i32 ITEM_ROW_SIZE = 316;
constexpr i32 ITEM_NAME_SIZE = 48;
constexpr i32 ITEM_RECORDS_OFFSET = 16;
constexpr i32 ITEM_RECORD_SIZE = 50;

// The column of a code page in the text, button and item rows.
constexpr i32 Code_Page_Column(i32 codePage) {
    switch (codePage) {
        case 949:
            return 1;
        case 866:
            return 2;
        case 874:
            return 3;
        case 950:
            return 4;
        case 936:
            return 5;
        default:
            return 0;
    }
}
