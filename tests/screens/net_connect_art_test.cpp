// The demo installation holds every picture and text the connection
// set-up screens and the command-line start name, and its message table
// stays searchable with their texts in it.
#include <gtest/gtest.h>

#include <string>

#include "control/text/text_install.h"
#include "control/text/text_tables.h"
#include "core/defs/data_file.h"
#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "engine/files/file_layer.h"
#include "engine/files/pack.h"
#include "tests/screens/front_frame_fixture.h"

namespace frametest {

class NetConnectArt : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        Clear_Definitions();
        savedLoadHooks = Data_Load_Hooks;
        Install_Text_Tables();
        ASSERT_NE(Open_Pack("res"), 0);
        ASSERT_EQ(LoadDataFile(), 1);
        Close_Pack("res");
    }
    void TearDown() override {
        Clear_Definitions();
        Data_Load_Hooks = savedLoadHooks;
        ErrorMsgCount = 0;
        FrameTest::TearDown();
    }
    DataLoadHooks savedLoadHooks;
};

TEST_F(NetConnectArt, TheScreensFindEveryPictureAndTextTheyName) {
    for (const char* shape :
         {"mjmmp", "mjsisp", "mjscex", "mjscok", "mjmcr", "mjmedt", "mjmdel", "mjirkln", "mjiscrb",
          "mjmidb", "mjepop", "mjeexit", "mjdsg", "mjexit"})
        EXPECT_EQ(File_Exist(shape, "SHP"), 1) << shape;
    // The command-line start's title lies beside the packs.
    EXPECT_EQ(File_Exist("mjlottl2", "HMX"), 1);
    for (i32 id :
         {28118, 28119, 28120, 28121, 28122, 28123, 28124, 28125, 28206, 28207, 4002, 4005, 4020,
          4021,  4032,  4033,  4041,  4052,  4121,  4252,  4253,  4254,  4255,  4256, 4257, 4507,
          4705,  4706,  4711,  4715,  4716,  4717,  4718,  4731,  4736,  4742,  4743})
        EXPECT_NE(std::string(GetErrorMsg(id)), "") << id;
    EXPECT_EQ(std::string(GetErrorMsg(4717)), "TCP/IP");
}

// The lookup is a binary search: one id twice, from two screens' lists,
// would hide texts.
TEST_F(NetConnectArt, TheMessageIdsAreAscendingAndUnique) {
    ASSERT_GT(ErrorMsgCount, 0);
    for (i32 i = 1; i < ErrorMsgCount; ++i)
        EXPECT_LT(errorMsgList[i - 1].id, errorMsgList[i].id) << "row " << i;
}

}  // namespace frametest
