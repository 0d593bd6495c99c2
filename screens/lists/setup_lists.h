// The lists the set-up screens share beyond a single screen: the map files
// of the current map folder, the modem phone book, the TCP/IP address book,
// the player names used before, the saved games, the installed font faces
// and the fixed table of campaign stages. Each is a global array with a
// count and the same small set of operations.
#pragma once

#include <cstddef>

#include "engine/memory/heap.h"
#include "platform/types.h"
#include "screens/frame/front_frame.h"

constexpr i32 SETUP_TEXT_BYTES = 257;
constexpr i32 SETUP_LIST_MAX = 30;
// The longest path the game forms from a folder and a name.
constexpr std::size_t SETUP_PATH_MAX = SETUP_TEXT_BYTES - 1;
constexpr i32 SAVE_LIST_MAX = 500;
// Save names longer than this are refused.
constexpr i32 SAVE_NAME_MAX = 225;
constexpr i32 CAMPAIGN_COUNT = 6;
constexpr i32 CAMPAIGN_STAGES = 5;
constexpr i32 SAVE_MENU_LABELS = 4;
constexpr i32 MENU_FONT_HEIGHT = 12;
constexpr i32 LARGE_MENU_FONT_HEIGHT = 16;

struct PhoneEntry {
    char name[SETUP_TEXT_BYTES];
    char number[SETUP_TEXT_BYTES];
};
static_assert(sizeof(PhoneEntry) == 514);

struct AddressEntry {
    char name[SETUP_TEXT_BYTES];
    char address[SETUP_TEXT_BYTES];
};
static_assert(sizeof(AddressEntry) == 514);

struct CampaignStage {
    char name[SETUP_TEXT_BYTES];
    char mapFile[SETUP_TEXT_BYTES];
    u8 unused;
};
static_assert(sizeof(CampaignStage) == 515);

// The folder the lists were last taken from: the network set-up record's
// map folder, which the main-menu commands set: the map folder while maps
// are listed, ".\SAVE" once the saved games were.
inline char* const Current_Folder = Net_Setup.mapFolder;
static_assert(sizeof Net_Setup.mapFolder == SETUP_TEXT_BYTES);
// The face chosen for the menu fonts, and the larger of the two menu fonts
// (the other is the toolkit's MenuFont).
extern char Menu_Font_Face[SETUP_TEXT_BYTES];
extern MemHandle LargeMenuFont;

// 1, or 0 when the list cannot be allocated. Names whose path would pass
// 256 characters are left out.
i32 MapList_Scan();
i32 MapList_Count();
const char* MapList_Get(i32 i);
void MapList_Free();

i32 PhoneList_Count();
const PhoneEntry* PhoneList_Get(i32 i);
i32 PhoneList_Add(const PhoneEntry* entry);
i32 PhoneList_Delete(i32 i);
i32 PhoneList_Set(i32 i, const PhoneEntry* entry);

i32 AddressList_Count();
const AddressEntry* AddressList_Get(i32 i);
i32 AddressList_Add(const AddressEntry* entry);
i32 AddressList_Delete(i32 i);
i32 AddressList_Set(i32 i, const AddressEntry* entry);

i32 NameList_Count();
const char* NameList_Get(i32 i);
i32 NameList_Add(const char* name);
i32 NameList_Delete(i32 i);
i32 NameList_Set(i32 i, const char* name);

// Names longer than SAVE_NAME_MAX are left out.
i32 SaveList_Scan();
i32 SaveList_Count();
const char* SaveList_Get(i32 i);
void SaveList_Free();
// 0, with nothing written or remembered, for a null name or one longer
// than SAVE_NAME_MAX characters.
i32 SaveGame_Save(const char* name);
i32 SaveGame_Load(const char* name);
const char* SaveMenu_GetLabel(i32 i);

i32 FontFaces_Scan();
i32 FontFaces_Count();
const char* FontFaces_Get(i32 i);

// The menu fonts are the start-up ones until MenuFonts_Create makes them
// from Menu_Font_Face; MenuFonts_Free frees those and returns to the
// start-up ones.
void MenuFonts_Use_Game_Fonts();
i32 MenuFonts_Create();
i32 MenuFonts_Free();

i32 Campaign_StageCount(i32 campaign);
const CampaignStage* Campaign_GetStage(i32 campaign, i32 stage);

// Program start's contents of the phone book, address book and names
// (tests).
void SetupLists_Reset();

// Moves the profile's phone, address and name lists into these lists at
// start-up and back at exit.
void Install_SetupLists();
