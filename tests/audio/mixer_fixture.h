// The sound library on the null device for one test: the clock driven, the
// output open, everything closed again at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/sound_null.h"

class NullOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform_Clock_Drive(1000);
        Platform_Sound_Manual_Timers(true);
        Platform_Sound_Set_Providers({"Fast 2D"});
        Platform_Sound_Fail_Output(false);
        AIL_startup();
        PCMWAVEFORMAT f{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
        ASSERT_EQ(AIL_waveOutOpen(&driver, nullptr, 0, &f), 0);
        Null_Sound_Clear_Events();
    }
    void TearDown() override {
        AIL_shutdown();
        Null_Sound_Capture(false);
        Null_Sound_Take_Output();
        Platform_Sound_Manual_Timers(false);
        Platform_Clock_Release();
    }
    HDIGDRIVER driver = nullptr;
};

inline std::vector<NullSoundEvent> Starts_Of(const std::vector<NullSoundEvent>& all) {
    std::vector<NullSoundEvent> out;
    for (const auto& e : all)
        if (e.start) out.push_back(e);
    return out;
}
