// The mouse tests' fixture: the input fixture plus the mouse through the
// game's interface, and the calls of registered mouse functions recorded.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/input/mouse_api.h"
#include "engine/input/mouse_status.h"
#include "tests/engine/input_fixture.h"

class MouseTest : public InputTest {
  protected:
    void TearDown() override {
        // The button latches belong to the process: leave them released.
        if (Mouse_Device && Mouse_Device->Is_Active()) {
            Platform_Input_Inject_Mouse(DIMOFS_BUTTON0, 0);
            Platform_Input_Inject_Mouse(DIMOFS_BUTTON1, 0);
            EXPECT_TRUE(Platform_Input_Wait_Handled());
        }
        Mouse_Shutdown();
        InputTest::TearDown();
    }
    // One record, handled by the input thread before this returns.
    static void Record(DWORD offset, i32 data) {
        Platform_Input_Inject_Mouse(offset, static_cast<DWORD>(data));
        ASSERT_TRUE(Platform_Input_Wait_Handled());
    }
};
