// The battle panel's built-in tables: every command button (picture,
// control type, command, parameter, label and help text), the pictures the
// buttons show, the pages of buttons each kind of object offers, the unit
// palette, and the type-icon and portrait buttons by definition id.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "ui/controls/control_desc.h"

constexpr i32 BUTTON_COUNT = 1120;
constexpr i32 IMAGE_COUNT = 1466;
constexpr i32 PAGE_ROW_COUNT = 359;
constexpr i32 PAGE_SLOTS = 8;
constexpr i32 MAX_PAGE_GROUPS = 1000;
constexpr i32 PALETTE_PAIRS = 179;  // the last pair ends the table
constexpr i32 UNIT_TYPE_BUTTONS = 178;
constexpr i32 PORTRAIT_BUTTONS = 179;

// One command button; the database replaces the picture index and texts.
struct PanelButtonDef {
    i32 id;
    i32 image;       // row of the image table
    u8 controlType;  // CT_PUSH_BUTTON, CT_DUAL_PUSH_BUTTON or CT_CONTROL
    ControlCallback callback;
    u16 param;
    u16 labelKind;
    u16 labelLength;  // strlen + 1, 0 for an empty text
    const char* label;
    u8 balloonFlags;
    u16 helpKind;
    u16 helpLength;
    const char* help;  // shown instead of the label while disabled
};

enum ImageKind : u8 {
    IMG_NONE = 0,
    IMG_FILE = 2,
    IMG_SHARED_BY_NAME = 11,  // the picture of the entry numbered by the name
    IMG_SHAPE = 12,
    IMG_SHARED = 13,  // the picture of the entry numbered by `shared`
};

struct ImageEntry {
    i32 number;
    const char* name;  // kinds 2, 11 and 12
    i32 shared;        // kind 13
    u8 kind;
    u8 frame;
    void* picture;  // HMXSprite* or Shape*, null until loaded
};

struct ButtonPage {
    i32 objectId;
    i32 page;
    i32 buttons[PAGE_SLOTS];
};

// One object's run of consecutive page rows.
struct PageGroup {
    i32 objectId;
    i32 pageCount;
    i32 firstRow;
    const ButtonPage* first;
};

struct PalettePair {
    i32 buttonId;
    i32 unitId;
};

extern PanelButtonDef ButtonList[BUTTON_COUNT];
extern ImageEntry ImageList[IMAGE_COUNT];
extern const ButtonPage ButtonPages[PAGE_ROW_COUNT];
extern const PalettePair PalettePairs[PALETTE_PAIRS];
extern PanelButtonDef UnitTypeButtons[UNIT_TYPE_BUTTONS];
extern PanelButtonDef PortraitButtons[PORTRAIT_BUTTONS];
extern PageGroup PageIndex[MAX_PAGE_GROUPS];
extern i32 PageIndexCount;

void InitButtonTextLengths();
// Takes a database button row's picture index and texts for its button.
i32 AddButtonList(const u8* row, i32 size);
// 1 when built; 0 when the page rows are out of ascending order.
i32 Build_Page_Index();
// The object's page group (the side's alternative group for some structures
// of the selection), or null.
const PageGroup* GetPageGroup(i32 objectId);
// The group of exactly this id, without the side's alternatives.
const PageGroup* Find_Page_Group(i32 objectId);
// The unit the palette button places; 0 when the button has none.
i32 Palette_Unit_Of(i32 buttonId);
// Binary searches on the definition id; null when absent.
const PanelButtonDef* Find_Unit_Type_Button(i32 defId);
const PanelButtonDef* Find_Portrait_Button(i32 defId);
// Loads every image-table picture from the open packs; 0 on a failed image
// file (a failed shape is fatal).
i32 Panel_Load_Images();
void Panel_Free_Images();
// The picture type a control shows the entry's picture with (that of the
// entry a shared picture comes from).
u8 Image_Picture_Type(const ImageEntry* image);

struct ButtonDef;

// Kept in the panel: the database texts the button rows point at after
// AddButtonList, so that they outlive the database's own button table.
i32 AddButtonList(const ButtonDef* entry);
// The definitions loader's hook: fills the database entry from its row and
// gives it to the panel's table.
i32 Panel_AddButtonListHook(i32 buttonId, const u8* row, i32 size, ButtonDef* entry);
// The page index over a given page table (the built-in one by
// Build_Page_Index); 0 when its rows are out of ascending order of object id
// or hold more groups than the index.
i32 Build_Page_Index_Of(const ButtonPage* rows, i32 count);

// What the tables ask of the teams. Empty: every team has side 0.
struct PanelTableHooks {
    i32 (*teamSide)(i32 teamNumber) = nullptr;
};
extern PanelTableHooks Panel_Table_Hooks;
// The group id the side's alternative pages use for a structure kind, or the
// kind's own id.
i32 Side_Page_Group_Id(i32 objectId, i32 side);
// Points the definitions loader's button hook at the panel's table.
void Install_Panel_Table_Hooks();
