// The frame every front-end screen shares: one full-screen board declared
// once (top strip, menu bar, banner, the main-menu column and a side frame).
// A screen resets the declaration, fills the menu bar and the side frame it
// needs and builds its board from the root, so the main-menu buttons work on
// every front-end screen; its exit function hands their ids to
// MainMenu_Command.
#pragma once

#include "netgame/room/room_tables.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// Control ids of the frame.
constexpr u16 ID_FRAME_LOGO = 1401;
constexpr u16 ID_FRAME_EXIT = 1009;
constexpr u16 ID_MENU_BAR = 1410;
constexpr u16 ID_MAIN_COLUMN = 1411;
constexpr u16 ID_SIDE_FRAME = 1412;
constexpr u16 ID_SIDE_IMAGE = 1396;
// The main-menu commands (the buttons of the column and the menu-bar row).
constexpr i32 CMD_LOAD_GAME = 1005;
constexpr i32 CMD_QUIT = 1009;
constexpr i32 CMD_INTERNET = 1013;
constexpr i32 CMD_SKIRMISH = 1014;
constexpr i32 CMD_CREDITS = 1400;
constexpr i32 CMD_HOME_PAGE = 1401;
constexpr i32 CMD_EARNED_MOVIES = 1402;
constexpr i32 CMD_CAMPAIGN = 1403;
constexpr i32 CMD_NETWORK = 1404;
constexpr i32 CMD_OPTIONS = 1405;
constexpr i32 CMD_HERO_PAGE = 1408;

// Screens the commands lead to.
constexpr i32 SCREEN_MAIN_MENU = 1;
constexpr i32 SCREEN_CAMPAIGN = 2;
constexpr i32 SCREEN_LOAD_GAME = 3;
constexpr i32 SCREEN_NETWORK = 4;
constexpr i32 SCREEN_OPTIONS = 6;
constexpr i32 SCREEN_BRIEFING = 10;
constexpr i32 SCREEN_ONLINE_FAILED = 17;
constexpr i32 SCREEN_LOGIN = 22;
constexpr i32 SCREEN_SKIRMISH = 36;

// The shared declaration's root; screens build their boards from it.
const ControlDesc* Front_Frame_Root();
// Restores the neutral form: no menu-bar children, the side frame at
// 414, 150, 386 x 450 holding its one image. 1.
i32 Reset_Panel_Layout();
// Puts the five controls of the menu-bar row into the menu bar.
void Set_Menu_Bar_Row();
// The side frame's rectangle and children (the children stay the caller's;
// they must outlive the board's creation).
void Set_Side_Frame(i32 x, i32 y, i32 width, i32 height, const ControlDesc* children, i32 count);
// The side frame's current rectangle and children, as the screens see them.
const ControlDesc* Side_Frame_Desc();
const ControlDesc* Menu_Bar_Desc();

// Text put in front of the map folders the commands choose (the main menu
// empties it).
constexpr i32 BASE_FOLDER_SIZE = 260;
extern char Base_Folder[BASE_FOLDER_SIZE];

// The three front-end mode values: a screen sets them when its board opens
// (1, 2, 1), MainMenu_Command clears them.
extern i32 Front_End_Modes[3];
void Set_Front_End_Modes(i32 first, i32 second, i32 third);

// The chat recipients the chat screens keep: nine player ids, -1 = none.
constexpr i32 CHAT_RECIPIENT_COUNT = 9;
extern i32 Chat_Recipients[CHAT_RECIPIENT_COUNT];

// 1 when the id was a main-menu command (the next screen is requested or
// the game state changed), 0 when the screen has to handle it.
i32 MainMenu_Command(i32 id);
// The logo, credits, hero-page and movie buttons: act on code 6 only and
// keep the board open. 1.
i32 MenuBar_Link_Callback(const InputEvent* event, Control* control, i32 code);

// The network set-up record: the connection kind (1013 online service at
// program start, 1014 game against the computer, ...) and the map folder the
// last game-type command chose (".\\Map" after the main menu).
constexpr i32 CONNECT_ONLINE = 1013;
constexpr i32 CONNECT_COMPUTER = 1014;
constexpr i32 MAP_FOLDER_MAX = 256;
struct NetSetupRecord {
    i32 connectionKind = CONNECT_ONLINE;
    i32 hosting = 0;
    i32 sessionStarted = 0;
    char mapFolder[MAP_FOLDER_MAX + 1] = {};
};
extern NetSetupRecord Net_Setup;

// What the commands call of the subsystems above this one (online service,
// network session, movies, campaign choice, updater). Left empty: the
// version is current, connecting fails, no page opens, no session is open,
// a movie plays (1), the campaign choice shows screen 2 and no updater
// starts.
struct FrontFrameHooks {
    i32 (*sessionOpen)() = nullptr;
    void (*closeSession)() = nullptr;
    void (*sendLeaveGame)() = nullptr;
    i32 (*playCreditsMovie)() = nullptr;
    i32 (*playEarnedMovies)() = nullptr;
    i32 (*openHomePage)() = nullptr;
    i32 (*openHeroPage)() = nullptr;
    i32 (*nextCampaignMission)() = nullptr;
    // 1 when this program's version is current.
    i32 (*checkVersion)() = nullptr;
    // The update server's address (host order) into *address; 0 when none.
    i32 (*getUpdateServer)(u32* address) = nullptr;
    // Starts the updater with the dotted address; 1 when it started.
    i32 (*startUpdater)(const char* dottedAddress) = nullptr;
    void (*startLobbyClient)() = nullptr;
    i32 (*connectLobby)() = nullptr;
    void (*startLobbyThreads)() = nullptr;
};
extern FrontFrameHooks Front_Frame_Hooks;

// The menu image cache: 52 shapes loaded once per front-end loop, kept
// until program end (group 28 is freed when a front-end loop ends).
constexpr i32 MENU_IMAGE_COUNT = 52;
constexpr i32 MENU_GROUP_BACKGROUND = 28;
enum MenuImageKind : u8 { MENU_KIND_NONE = 0, MENU_KIND_IMAGE = 2, MENU_KIND_SHAPE = 12 };
struct MenuImageEntry {
    i32 group;
    const char* fileName;
    u8 kind;
    void* loaded;
};
extern MenuImageEntry Menu_Images[MENU_IMAGE_COUNT];
// The address descriptors take in `loaded` for a cached entry; null outside
// 0..51.
const void* Menu_Image_Slot(i32 group);

// 1, or 0 when an entry cannot be loaded or has an unknown kind.
i32 Load_Menu_Images();
// Frees the loaded entries of groups first..last; 0 for a bad range.
i32 Free_Menu_Image_Range(i32 first, i32 last);
i32 Free_Menu_Images();
// The optional full-screen background a screen may load for itself.
extern void* Panel_Image;
i32 Free_Panel_Image();

// Menu colour blocks, filled by Init_Menu_Resources.
extern u32 Menu_Light_Grey[COLOR_COUNT];
extern u32 Menu_Grey[COLOR_COUNT];
extern u32 Menu_White[COLOR_COUNT];
extern u32 Menu_Black_Text[COLOR_COUNT];
// The colour drop-down's swatches made of the first eight player colours
// (room_tables.h).
extern u32 Color_Swatches[COLOR_COUNT];
// Fills the colour blocks, loads the menu images and sets 30 frames a
// second; 0 when an image fails.
i32 Init_Menu_Resources();

// Registers nothing itself: fills the shell's menu-resource and image hooks.
void Install_FrontFrame();
