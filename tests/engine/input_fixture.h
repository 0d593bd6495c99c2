// What the input tests share: a fresh engine heap and fresh platform devices
// for every test, the boxes shown, and the devices shut down afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/keyboard_api.h"
#include "engine/memory/heap.h"
#include "platform/input_feed.h"
#include "platform/msgbox.h"

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(4 << 20, 4 << 20, 4000), 0u);
        Platform_Input_Reset();
        Platform_Clear_Message_Boxes();
        used_ = Mem_Get_Used_Blocks();
    }
    void TearDown() override {
        Keyboard_Shutdown();
        Platform_Input_Reset();
        EXPECT_EQ(Mem_Get_Used_Blocks(), used_);
        End_Mem();
    }
    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : Platform_Message_Boxes()) {
            EXPECT_EQ(box.caption, "DirectInput Sample");
            EXPECT_FALSE(box.owned);
            texts.push_back(box.text);
        }
        return texts;
    }
    // Presses or releases a key and waits until the input thread handled it.
    static void Key(u8 scanCode, bool down) {
        Platform_Input_Inject_Key(scanCode, down);
        ASSERT_TRUE(Platform_Input_Wait_Handled());
    }

    u32 used_ = 0;
};
