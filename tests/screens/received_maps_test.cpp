// The map lists read the maps received from other machines after the
// installation's own, and a map name finds them where the installation has
// none.
#include <gtest/gtest.h>

#include <cstdio>

#include "screens/lists/setup_lists.h"
#include "tests/netgame/map_folder_fixture.h"

namespace {

using map_test::MapFolderTest;

}  // namespace

TEST_F(MapFolderTest, MapListsReadReceivedMapsAfterTheInstallations) {
    dir->write("Map/b.map", "b");
    dir->write("Map/A.MAP", "a");
    dir->write("data/torv/Map/C.MAP", "c");
    dir->write("data/torv/Map/a.map", "received a");
    dir->write("data/torv/Map/notes.txt", "x");
    std::snprintf(Current_Folder, SETUP_TEXT_BYTES, ".\\Map");

    const auto names = [] {
        std::vector<std::string> out;
        for (i32 i = 0; i < MapList_Count(); ++i) out.push_back(MapList_Get(i));
        MapList_Free();
        return out;
    };
    ASSERT_EQ(MapList_Scan(), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"A.MAP", "B.MAP"}));

    Find_Maps_In_User_Data(true);
    ASSERT_EQ(MapList_Scan(), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"A.MAP", "B.MAP", "C.MAP"}));
    // The installation's file comes first; the received one is found where
    // the installation has none.
    EXPECT_EQ(Platform_Resolve_Path(".\\Map\\A.MAP"), "Map/A.MAP");
    EXPECT_EQ(Platform_Resolve_Path(".\\MAP\\C.MAP"), dir->file("data/torv/Map/C.MAP"));
    EXPECT_EQ(Platform_Resolve_Path(".\\Map\\D.MAP"), "Map/D.MAP");

    // Another folder lists only its own.
    dir->write("Other/E.MAP", "e");
    std::snprintf(Current_Folder, SETUP_TEXT_BYTES, ".\\Other");
    ASSERT_EQ(MapList_Scan(), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"E.MAP"}));
    Current_Folder[0] = 0;
}
