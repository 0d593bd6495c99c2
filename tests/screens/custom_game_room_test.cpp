// From the main menu through the custom game screen into the game's own
// skirmish room and back: the room takes the map and the name chosen here.
#include "tests/screens/local_room_screen_fixture.h"

using namespace roomtest;

namespace {

constexpr i16 MENU_KEY_F4 = 62;

class CustomGameToRoom : public RoomTest {};

TEST_F(CustomGameToRoom, StartOpensTheRoomWithThisMapAndNameAndBackReturnsHere) {
    Open(SCREEN_MAIN_MENU);
    Key(MENU_KEY_F4);
    Turn();
    ASSERT_EQ(PanelManager.currentId, SCREEN_CUSTOM_GAME);
    Control* demo = Line("DEMO.MAP");
    ASSERT_NE(demo, nullptr);
    Click(demo);
    Key(ROOM_KEY_ENTER);
    Turn();
    ASSERT_EQ(PanelManager.currentId, SCREEN_LOCAL_ROOM);
    EXPECT_EQ(PanelManager.currentArgument, SCREEN_CUSTOM_GAME);
    EXPECT_STREQ(Slot(0).name, "Player1");
    EXPECT_EQ(Slot(0).state, SLOT_HUMAN);
    EXPECT_STREQ(Settings().mapPath, ".\\MAP\\DEMO.MAP");
    EXPECT_STREQ(Settings().mapName, "DEMO");

    Key(ROOM_KEY_ESC);
    Turn();
    EXPECT_EQ(PanelManager.currentId, SCREEN_CUSTOM_GAME);
    EXPECT_EQ(Slot(0).state, SLOT_CLOSED);
    EXPECT_EQ(Marked(), Lines().front());
}

}  // namespace
