// The display created on a Glide board: chosen, bound and opened through the
// engine's own start-up, and let go again.
#include "engine/display/display_core.h"
#include "glide_fixture.h"
#include "tests/engine/display_fixture.h"

namespace {

class GlideDisplay : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Reset_Glide_Driver();
        Renderers_3D[DRIVER_GLIDE] = Renderer3D{Glide_Detect, Glide_Init, Glide_Tex_Mem_Load,
                                                Glide_Tex_Mem_Evict, Glide_Tex_Mem_Start};
        setenv("RENDER3D", "VOODOO", 1);
        board = library.Use("whole");
        ASSERT_NE(board, nullptr);
    }
    void TearDown() override {
        unsetenv("RENDER3D");
        DisplayTest::TearDown();
        Reset_Glide_Driver();
    }
    StandinLibrary library;
    GlideStandin* board = nullptr;
};

TEST_F(GlideDisplay, ForcedGlideOpensTheBoardAtTheModeAndClosesItAtTheEnd) {
    ASSERT_NE(Create(5, 2, 1), nullptr) << Display_Error_Text;
    EXPECT_EQ(Get_Driver_Type(), DRIVER_GLIDE);
    EXPECT_EQ(Hardware_3D, 1);
    EXPECT_EQ(Current_Mode, 5);
    EXPECT_TRUE(board->open);
    EXPECT_EQ(board->width, 800);
    EXPECT_EQ(board->colourBuffers, 2);
    EXPECT_EQ(Screen_Format, 2);

    // A frame: cleared, drawn into and shown.
    Clear_Screen();
    EXPECT_EQ(board->Lines("grClipWindow").back(), Call("grClipWindow", {0, 0, 800, 600}));
    Driver_Table.Drv_Fill_Rect(1, 10, 10, Driver_Table.Drv_Make_Color(255, 0, 0), 5, 5);
    EXPECT_EQ(board->triangles.back().constant, 0xffff0000u);
    std::vector<u16> before = board->back;
    Driver_Table.Drv_Present();
    EXPECT_TRUE(board->front == before);

    // A lost focus closes the window; its return opens it again.
    Driver_Table.Drv_Suspend();
    EXPECT_FALSE(board->open);
    Driver_Table.Drv_Restore();
    EXPECT_TRUE(board->open);

    Destroy_Display();
    EXPECT_FALSE(board->open);
    EXPECT_FALSE(board->initialised);
    EXPECT_EQ(Glide_State.library, nullptr);
    EXPECT_EQ(Get_Driver_Type(), DRIVER_NONE);
}

}  // namespace
