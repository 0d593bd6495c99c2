// Loading the definitions database at start-up: skeleton records, texts,
// buttons and items, then every definition row.
#pragma once

#include "core/defs/def_rows.h"
#include "platform/types.h"

constexpr char DATA_FILE_NAME[] = "torvdata.dbx";
constexpr i32 BIMG_ENTRY_SIZE = 18;
constexpr i32 ITEM_SHOP_ENTRY_SIZE = 270;

// A button of the current code page.
struct ButtonDef {
    i32 id;
    i32 value;
    char name[BUTTON_TEXT_SIZE];
    char help[BUTTON_TEXT_SIZE];
    // Fills the entry from a button row; another size than the row's is fatal.
    i32 SetRes(const u8* row, i32 size);
};

// An item of the current code page.
struct ItemDef {
    i32 id;
    i32 kind;
    i32 kiCost;
    i32 oreCost;
    char name[ITEM_NAME_SIZE];
    i16 value;
    i32 SetRes(const u8* row, i32 size);
};

extern ButtonDef* ButtonTable;
extern u8* BImgTable;
extern ItemDef* ItemTable;
extern u8* ItemShopTable;
extern i32 ItemCount;

// The text of the current code page in a text row.
const char* Text_Row_Text(const u8* row);

// 1 on success; 0 when a row cannot become what its table holds or the
// glow image is not there.
i32 LoadDataFile();
// Frees the skeletons, the button, item and shop tables and the glow image.
void FreeDataFile();
