// The demo installation holds the art the skirmish screens load, through the
// loaders their controls use: the map list's and the set-up room's shapes
// and check box from the menu pack, the panels over a battle with no pack
// open.
#include <memory>

#include "core/shape/shape.h"
#include "engine/sprites/hmx.h"
#include "tests/screens/front_frame_fixture.h"
#include "ui/pictures/picture.h"

using namespace frametest;

namespace {

struct ShapeCase {
    const char* name;
    i32 frames;
    i32 width, height;  // 0: any size, the control stretches it
};

void Expect_Shapes(const std::vector<ShapeCase>& cases) {
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Shape> shape(LoadShape(c.name, UI_Shape_Request));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetFrameCount(), c.frames);
        if (c.width == 0) continue;
        EXPECT_EQ(shape->GetWidth(), c.width);
        EXPECT_EQ(shape->GetHeight(), c.height);
    }
}

TEST_F(FrameTest, TheMapListAndTheSetUpRoomFindTheirArtInTheMenuPack) {
    Expect_Shapes({
        {"mjsisp", 1, 255, 148},  // the map list's title picture
        {"mjscex", 2, 26, 26},
        {"mjscok", 2, 26, 26},
        {"mjmcr", 2, 26, 26},
        {"mjirkln", 1, 0, 0},
        {"mjiscrb", 1, 0, 0},
        {"mjmidb", 1, 0, 0},
        {"mjsgball", 1, 0, 0},  // the speed slider's thumb
        {"mjepop", 1, 0, 0},    // the error box over the front end
        {"mjeexit", 2, 16, 14},
    });
    HMXSprite* box = LoadPictureFile(0, "mjirdy");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width, 29);
    EXPECT_EQ(box->height, 12);
    EXPECT_EQ(box->frameCount, 2) << "clear and checked";
    HMX_Free(box);
    delete box;
}

TEST_F(FrameTest, ThePanelsOverABattleFindTheirArtWithNoPackOpen) {
    Free_Menu_Images();
    Close_Pack("menu");
    Expect_Shapes({
        {"MWoodFr", 1, 0, 0},
        {"MWinOut", 1, 0, 0},
        {"MSGoFwd", 2, 0, 0},
        {"MVscrlBr", 1, 0, 0},
        {"MScrlBtn", 2, 0, 0},
        {"MVScrlUp", 2, 0, 0},
        {"MVScrlDn", 2, 0, 0},
    });
}

}  // namespace
