// The set-up lists: the two books and the names keep their limits and close
// gaps; the map and save scans take what the folders hold, upper-case the
// maps, stop at 500 saves and leave out names the game could not open; long
// save names are refused without a fatal stop; the profile's lists come in
// and go back with the address fields the right way round.
#include "screens/lists/setup_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/shell/fatal_error.h"
#include "core/shell/game_fonts.h"
#include "core/shell/game_state.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "screens/profile/profile_install.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "ui/lists/drop_down.h"

namespace {

// The lists, the current folder and the loop state are globals, so they are put back around each
// test. The tests name folders relatively, such as .\Map, but create the files through dir, so
// both must lead to the same place.
class SetupLists : public ::testing::Test {
  protected:
    void SetUp() override { SetupLists_Reset(); }
    void TearDown() override {
        SetupLists_Reset();
        MapList_Free();
        SaveList_Free();
        Current_Folder[0] = 0;
        GameLoopState = LOOP_NEW_GAME;
    }
    void Touch(const std::string& name) const {
        // Creates the folders above the file first, so a test can name a file in a folder that
        // does not exist yet.
        std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
        dir.write(name, "x");
    }
    TempDir dir{true};
};

PhoneEntry Phone(const char* name, const char* number) {
    PhoneEntry e{};
    std::strcpy(e.name, name);
    std::strcpy(e.number, number);
    return e;
}

AddressEntry Address(const char* name, const char* address) {
    AddressEntry e{};
    std::strcpy(e.name, name);
    std::strcpy(e.address, address);
    return e;
}

// Entries are named after their index, which makes a shift visible: after the first is deleted,
// index 0 holds P1 and index 28 holds number 29.
TEST_F(SetupLists, BooksHoldThirtyAndCloseGapsOnDelete) {
    for (i32 i = 0; i < SETUP_LIST_MAX; ++i) {
        const PhoneEntry e = Phone(("P" + std::to_string(i)).c_str(), std::to_string(i).c_str());
        ASSERT_EQ(PhoneList_Add(&e), 1);
    }
    // With 30 entries the book is full: the add is refused with 0 and the last entry stays P29
    // instead of being overwritten.
    const PhoneEntry extra = Phone("extra", "99");
    EXPECT_EQ(PhoneList_Add(&extra), 0);
    EXPECT_EQ(PhoneList_Count(), 30);
    EXPECT_STREQ(PhoneList_Get(29)->name, "P29");

    EXPECT_EQ(PhoneList_Delete(0), 1);
    EXPECT_EQ(PhoneList_Count(), 29);
    EXPECT_STREQ(PhoneList_Get(0)->name, "P1");
    EXPECT_STREQ(PhoneList_Get(28)->number, "29");
    EXPECT_EQ(PhoneList_Get(29), nullptr);

    EXPECT_EQ(PhoneList_Set(-1, &extra), 0);
    // Index 29 is one past the last of the 29 entries. Set replaces an existing entry and does not
    // append, so it is refused although the book has room.
    EXPECT_EQ(PhoneList_Set(29, &extra), 0);
    EXPECT_EQ(PhoneList_Set(0, nullptr), 0);
    EXPECT_EQ(PhoneList_Set(28, &extra), 1);
    EXPECT_STREQ(PhoneList_Get(28)->name, "extra");
    EXPECT_EQ(PhoneList_Delete(-1), 0);
    EXPECT_EQ(PhoneList_Delete(29), 0);
    EXPECT_EQ(PhoneList_Count(), 29);
    // The book is one short of full here, so the refusal is due to the null entry and not to the
    // limit.
    EXPECT_EQ(PhoneList_Add(nullptr), 0);
}

// The address book is not empty after a reset, unlike the phone book, so its indexes and free
// places must be counted from three defaults.
TEST_F(SetupLists, AddressBookStartsWithThreeNamedHosts) {
    ASSERT_EQ(AddressList_Count(), 3);
    const char* names[] = {"IP-1", "IP-2", "IP-3"};
    for (i32 i = 0; i < 3; ++i) EXPECT_STREQ(AddressList_Get(i)->name, names[i]);
    EXPECT_EQ(AddressList_Get(3), nullptr);
    EXPECT_EQ(AddressList_Get(-1), nullptr);
    const AddressEntry e = Address("home", "10.0.0.2");
    EXPECT_EQ(AddressList_Set(1, &e), 1);
    // Deleting index 0 moves the entry just set at 1 down to 0 and leaves two, which is why
    // deleting index 2 is refused below.
    EXPECT_EQ(AddressList_Delete(0), 1);
    EXPECT_STREQ(AddressList_Get(0)->address, "10.0.0.2");
    EXPECT_EQ(AddressList_Delete(2), 0);
    // Two entries are left, so 28 adds fill the book to 30 and the next one must fail.
    for (i32 i = 2; i < SETUP_LIST_MAX; ++i) ASSERT_EQ(AddressList_Add(&e), 1);
    EXPECT_EQ(AddressList_Add(&e), 0);
}

// The four empty names are real entries: they count, can be read, and put the first added name at
// index 4. A name of 300 characters is accepted and cut to 256, not refused.
TEST_F(SetupLists, NamesStartAsFourEmptyAndAreCutAt256) {
    ASSERT_EQ(NameList_Count(), 4);
    EXPECT_STREQ(NameList_Get(3), "");
    EXPECT_EQ(NameList_Get(4), nullptr);

    const std::string longName(300, 'n');
    ASSERT_EQ(NameList_Add(longName.c_str()), 1);
    EXPECT_EQ(std::strlen(NameList_Get(4)), 256u);
    EXPECT_EQ(NameList_Set(4, "Kim"), 1);
    EXPECT_STREQ(NameList_Get(4), "Kim");
    EXPECT_EQ(NameList_Set(5, "Lee"), 0);  // not below the count
    EXPECT_EQ(NameList_Add(nullptr), 0);

    while (NameList_Count() < SETUP_LIST_MAX) ASSERT_EQ(NameList_Add("x"), 1);
    EXPECT_EQ(NameList_Add("y"), 0);
    EXPECT_EQ(NameList_Delete(30), 0);
    // Index 4 holds "Kim"; deleting it moves the first "x" down into its place, so the order of
    // the rest is kept.
    EXPECT_EQ(NameList_Delete(4), 1);
    EXPECT_EQ(NameList_Count(), 29);
    EXPECT_STREQ(NameList_Get(4), "x");
}

// The extension matches in either case and the names are stored in upper case. The text file is
// left out by its extension.
TEST_F(SetupLists, MapScanTakesUpperCasedMapsAndKeepsTheArrayWhenNoneAreFound) {
    Touch("Map/first.map");
    Touch("Map/Second.MAP");
    Touch("Map/notes.txt");
    // A folder whose name ends in .map must not be listed as a map.
    std::filesystem::create_directories(dir.file("Map/folder.map"));
    std::strcpy(Current_Folder, ".\\Map");
    ASSERT_EQ(MapList_Scan(), 1);
    ASSERT_EQ(MapList_Count(), 2);
    EXPECT_STREQ(MapList_Get(0), "FIRST.MAP");
    EXPECT_STREQ(MapList_Get(1), "SECOND.MAP");
    EXPECT_EQ(MapList_Get(2), nullptr);

    std::filesystem::create_directories(dir.file("Empty"));
    std::strcpy(Current_Folder, ".\\Empty");
    // Finding no map is still a successful scan: it returns 1, and the two maps of the earlier
    // scan can no longer be reached because the count is 0.
    ASSERT_EQ(MapList_Scan(), 1);
    EXPECT_EQ(MapList_Count(), 0);
    EXPECT_EQ(MapList_Get(0), nullptr);
    MapList_Free();
    EXPECT_EQ(MapList_Count(), 0);
}

TEST_F(SetupLists, MapsWhosePathWouldPassTheLimitAreLeftOut) {
    // The folder and the separator take 6 characters: a 250-character name
    // fits the 256 of a path, a 251-character one does not.
    Touch("Map/" + std::string(246, 'a') + ".map");
    // With the extension this name has 251 characters, so its path would be 6 + 251 = 257. It is
    // skipped while the scan itself still succeeds.
    Touch("Map/" + std::string(247, 'b') + ".map");
    std::strcpy(Current_Folder, ".\\Map");
    ASSERT_EQ(MapList_Scan(), 1);
    ASSERT_EQ(MapList_Count(), 1);
    EXPECT_EQ(MapList_Get(0)[0], 'A');

    // A folder the pattern does not fit is the fatal report it always was.
    const ChildResult r = Run_In_Child([] {
        Platform_Clock_Drive(5000);
        // The folder alone is 251 characters long, so it is the search pattern and not a map's
        // name that fails to fit. The scan runs in a child process because the fatal report ends
        // the process; the parent then checks the exit code and the report file.
        std::memset(Current_Folder, 'f', 251);
        Current_Folder[251] = 0;
        MapList_Scan();
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_EQ(dir.read("ABORT000.TXT"), "System error: #698869, build575\n");
}

TEST_F(SetupLists, SaveScanMakesTheFolderStopsAt500AndSkipsNamesTooLongToLoad) {
    // The first scan runs without a SAVE folder: it creates it, makes it the current folder and
    // reports success with an empty list.
    ASSERT_EQ(SaveList_Scan(), 1);
    EXPECT_EQ(SaveList_Count(), 0);
    EXPECT_STREQ(Current_Folder, ".\\SAVE");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("SAVE")));

    char name[16];
    // Numbers 000 to 500 make 501 files, one more than the list takes. The surplus one is dropped
    // and the scan still returns 1, with G499.SAV at the last index.
    for (i32 i = 0; i < 501; ++i) {
        std::snprintf(name, sizeof name, "G%03d.SAV", i);
        Touch(std::string("SAVE/") + name);
    }
    ASSERT_EQ(SaveList_Scan(), 1);
    EXPECT_EQ(SaveList_Count(), 500);
    EXPECT_STREQ(SaveList_Get(499), "G499.SAV");
    EXPECT_EQ(SaveList_Get(500), nullptr);

    // The files are removed so that the 500 limit cannot be what hides a name in the length check
    // that follows.
    for (i32 i = 0; i < 501; ++i) {
        std::snprintf(name, sizeof name, "G%03d.SAV", i);
        std::filesystem::remove(dir.file(std::string("SAVE/") + name));
    }
    // The scan's limit of 225 counts the extension: 221 + 4 fits, 222 + 4 does not.
    const std::string fits = std::string(221, 'f') + ".SAV";  // 225 characters
    const std::string over = std::string(222, 'o') + ".SAV";  // 226
    Touch("SAVE/" + fits);
    Touch("SAVE/" + over);
    ASSERT_EQ(SaveList_Scan(), 1);
    ASSERT_EQ(SaveList_Count(), 1);
    EXPECT_EQ(SaveList_Get(0), fits);
}

// The result tells two failures apart: 0 means the name was refused, -1 means a file was found but
// is not a saved game.
TEST_F(SetupLists, SaveNamesOver225CharactersAreRefusedWithoutAFatalStop) {
    const std::string fits(SAVE_NAME_MAX, 'f');
    const std::string over(SAVE_NAME_MAX + 1, 'o');
    std::filesystem::create_directories(dir.file("SAVE"));
    EXPECT_EQ(SaveGame_Load(over.c_str()), 0);
    EXPECT_EQ(SaveGame_Save(over.c_str()), 0);
    // The folder is still empty, so the refused save did not leave a file under a shortened name.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("SAVE")));
    // 225 characters are tried: the file is there, but no saved game.
    dir.write("SAVE/" + fits + ".SAV", std::string(400, 'x'));
    EXPECT_EQ(SaveGame_Load(fits.c_str()), -1);
    EXPECT_EQ(SaveGame_Load(nullptr), 0);
    EXPECT_EQ(SaveGame_Load("..\\TORV"), 0);
    // None of the failed loads may move the game loop on to another state.
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
}

TEST_F(SetupLists, SaveMenuLabelsAndCampaignStages) {
    const char* labels[] = {"[MENU_ID_QUICKSAVE]", "[MENU_ID_SAVE]", "[MENU_ID_DELETE]",
                            "[MENU_ID_CANCEL]"};
    for (i32 i = 0; i < 4; ++i) EXPECT_STREQ(SaveMenu_GetLabel(i), labels[i]);
    EXPECT_EQ(SaveMenu_GetLabel(-1), nullptr);
    EXPECT_EQ(SaveMenu_GetLabel(4), nullptr);

    // A null name marks a pair that must be refused. Valid campaigns are 0 to 5, lettered A to F,
    // and valid stages 0 to 4, numbered from 1 in the name: campaign 2, stage 3 is C-4.
    struct Stage {
        i32 campaign, stage;
        const char* name;
        const char* map;
    } stages[] = {{0, 0, "A-1", "A-1.map"}, {2, 3, "C-4", "C-4.map"},  {5, 4, "F-5", "F-5.map"},
                  {6, 0, nullptr, nullptr}, {-1, 0, nullptr, nullptr}, {0, 5, nullptr, nullptr},
                  {0, -1, nullptr, nullptr}};
    for (const Stage& s : stages) {
        SCOPED_TRACE(testing::Message() << s.campaign << "," << s.stage);
        const CampaignStage* got = Campaign_GetStage(s.campaign, s.stage);
        // Compares presence first, so a stage missing against expectation ends the test before got
        // is read.
        ASSERT_EQ(got != nullptr, s.name != nullptr);
        if (!got) continue;
        EXPECT_STREQ(got->name, s.name);
        EXPECT_STREQ(got->mapFile, s.map);
    }
    // The conditional binds last, so the range test picks between 5 and 0: campaigns -1 and 6 have
    // no stages.
    for (i32 c = -1; c <= 6; ++c) EXPECT_EQ(Campaign_StageCount(c), c >= 0 && c <= 5 ? 5 : 0);
}

TEST_F(SetupLists, ProfileListsComeInAndGoBackWithAddressFieldsSwapped) {
    Install_SetupLists();
    UserProfile profile;
    profile.Init();
    ProfileAddressEntry a{};
    std::strcpy(a.address, "10.1.1.1");
    std::strcpy(a.name, "office");
    profile.AppendAddressEntry(a);
    ProfilePhoneEntry p{};
    std::strcpy(p.name, "Park");
    std::strcpy(p.number, "555-0100");
    profile.AppendPhoneEntry(p);
    // The empty name in the middle must survive as an entry, otherwise "five" would not end up at
    // index 4.
    for (const char* n : {"one", "two", "", "four", "five"}) profile.AppendNameEntry(n);

    // Profile entries are written over the list from index 0 and what lies beyond them stays. One
    // address replaces IP-1 and leaves IP-2 and IP-3; five names replace the four empty ones and
    // append the fifth.
    Profile_List_Hooks.toSetupLists(profile);
    ASSERT_EQ(AddressList_Count(), 3);  // the first default replaced
    EXPECT_STREQ(AddressList_Get(0)->name, "office");
    EXPECT_STREQ(AddressList_Get(0)->address, "10.1.1.1");
    EXPECT_STREQ(AddressList_Get(1)->name, "IP-2");
    ASSERT_EQ(PhoneList_Count(), 1);
    EXPECT_STREQ(PhoneList_Get(0)->number, "555-0100");
    ASSERT_EQ(NameList_Count(), 5);
    EXPECT_STREQ(NameList_Get(4), "five");

    PhoneList_Delete(0);
    AddressList_Delete(2);
    // The way back replaces the profile's lists instead of adding to them: the deleted phone entry
    // disappears, and the names stay at five rather than ten. The addresses are now office and the
    // default IP-2.
    Profile_List_Hooks.fromSetupLists(profile);
    EXPECT_EQ(profile.PhoneCount(), 0);
    ASSERT_EQ(profile.AddressCount(), 2);
    EXPECT_STREQ(profile.Address(0).address, "10.1.1.1");
    EXPECT_STREQ(profile.Address(0).name, "office");
    EXPECT_STREQ(profile.Address(1).name, "IP-2");
    EXPECT_EQ(profile.NameCount(), 5);
    // This test installed the hooks, so it empties them itself before the next one.
    Profile_List_Hooks = ProfileListHooks{};
}

TEST_F(SetupLists, MenuFontsTakeTheChosenFaceAndAreFreed) {
    // The heap is set up before the first font is created and ended after the fonts are freed.
    ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 4000), 0u);
    ASSERT_EQ(FontFaces_Scan(), 1);
    EXPECT_EQ(FontFaces_Get(FontFaces_Count()), nullptr);
    EXPECT_EQ(FontFaces_Get(-1), nullptr);

    // MenuFonts_Create takes its face from this global, so it is set before the call and cleared
    // at the end of the test.
    std::strcpy(Menu_Font_Face, "NanumGothic");
    ASSERT_EQ(MenuFonts_Create(), 1);
    const Font* menu = Font_Record(MenuFont);
    const Font* large = Font_Record(LargeMenuFont);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(menu->page, 1);
    // The mask limits the comparison to these three flags; others may be set without failing the
    // test.
    EXPECT_EQ(menu->flags & (FONT_TRANSPARENT | FONT_PROPORTIONAL_ADVANCE | FONT_SHADOW),
              FONT_TRANSPARENT | FONT_PROPORTIONAL_ADVANCE | FONT_SHADOW);
    EXPECT_LT(menu->cellHeight, large->cellHeight);
    EXPECT_EQ(MenuFonts_Free(), 1);
    // No game fonts were loaded in this test, so there is nothing to fall back to and the handles
    // become 0.
    EXPECT_EQ(MenuFont, 0);
    EXPECT_EQ(LargeMenuFont, 0);
    Menu_Font_Face[0] = 0;
    End_Mem();
}

// The menus draw with the fonts loaded at start-up until a face is chosen;
// those belong to the shell, which frees them last.
TEST_F(SetupLists, MenuFontsStartAsTheGameFontsWhichAreNeverFreedHere) {
    ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 4000), 0u);
    for (int i = 0; i < MENU_FONT_COUNT; ++i)
        ASSERT_EQ(Font_Create_GDI("NanumGothic", 10 + 2 * i, &MenuFonts[i], 0, 0), 1);

    MenuFonts_Use_Game_Fonts();
    EXPECT_EQ(MenuFont, MenuFonts[0]);
    EXPECT_EQ(LargeMenuFont, MenuFonts[3]);
    EXPECT_EQ(SmallMenuFont, MenuFonts[4]);

    // Choosing a face gives the normal and large menu fonts new handles; the game fonts in
    // MenuFonts stay loaded beside them.
    std::strcpy(Menu_Font_Face, "NanumGothic");
    ASSERT_EQ(MenuFonts_Create(), 1);
    EXPECT_NE(MenuFont, MenuFonts[0]);
    EXPECT_NE(LargeMenuFont, MenuFonts[3]);
    // A later return to the menu keeps the chosen face.
    MenuFonts_Use_Game_Fonts();
    EXPECT_NE(MenuFont, MenuFonts[0]);

    // The first round frees the chosen fonts and falls back to the game fonts. The second finds
    // the handles already on the game fonts and must not free those, which a live record for each
    // of them proves.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(MenuFonts_Free(), 1);
        EXPECT_EQ(MenuFont, MenuFonts[0]);
        EXPECT_EQ(LargeMenuFont, MenuFonts[3]);
        for (int i = 0; i < MENU_FONT_COUNT; ++i)
            EXPECT_NE(Font_Record(MenuFonts[i]), nullptr) << "round " << round << ", font " << i;
    }

    // Here the test stands in for the shell as owner of the game fonts: it frees them, clears the
    // handles that still point at them, and ends the heap last.
    for (MemHandle& h : MenuFonts) Font_Free(&h);
    MenuFont = LargeMenuFont = SmallMenuFont = 0;
    Menu_Font_Face[0] = 0;
    End_Mem();
}

}  // namespace
