// The movie loop on the driven clock with a recording display: frames paced
// by the movie's rate, the first two blanked, every way of ending it, the
// music and the cursor put back, and where movies are found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/movie/movie_player.h"
#include "audio/movie/play_movie.h"
#include "core/shell/game_state.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/startup.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/input/keyboard_api.h"
#include "platform/input_feed.h"
#include "platform/message.h"
#include "platform/registry.h"
#include "tests/audio/sound_fixture.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/fuzz_seed.h"
#include "tools/formats/movie_writer.h"

namespace {

// Six frames at 15 a second, so one is due about every 66.7 ms and the last at 333 ms.
constexpr i32 LOOP_MOVIE_FRAMES = 6;
constexpr i32 LOOP_MOVIE_RATE = 15;

// Display and cursor calls in the order they came. The lists are globals because the driver's
// hooks are plain functions without captures.
std::vector<std::string> Loop_Events;
std::vector<u32> Present_Times;
std::vector<i32> Present_Volumes;
// Runs after the n-th present (1-based).
void (*After_Present)(i32 n) = nullptr;

// Sets a 640 by 480 screen and a driver table that draws nothing and only logs. The log takes just
// the calls the tests expect, a fill of the whole screen and a 320 by 240 picture in its middle,
// both on page 1; a picture of another size or place leaves no trace except its present.
void Install_Recording_Display() {
    Screen_Width = 640;
    Screen_Height = 480;
    Screen_Format = PIXEL_RGB565;
    Hardware_3D = 0;
    displayUsable = 1;
    DriverTable& d = Driver_Table;
    d = DriverTable{};
    d.Drv_Make_Color = [](i32, i32, i32) -> u32 { return 0; };
    d.Drv_Fill_Rect = [](i32 page, i16 x, i16 y, u32, u16 w, u16 h) {
        if (page == 1 && x == 0 && y == 0 && w == 640 && h == 480) Loop_Events.push_back("blank");
        return 1;
    };
    d.Drv_Put_Image = [](i32 page, i16 x, i16 y, const u16*, u16 w, u16 h) {
        // Centred means (640 - 320) / 2 = 160 across and (480 - 240) / 2 = 120 down.
        if (page == 1 && x == 160 && y == 120 && w == 320 && h == 240)
            Loop_Events.push_back("frame");
    };
    d.Drv_Present = [] {
        Loop_Events.push_back("present");
        Present_Times.push_back(timeGetTime());
        Present_Volumes.push_back(Active_Movie ? Active_Movie->bink->Volume : -1);
        // The time is stored first, so the count includes the present just made; a test that
        // clears Present_Times starts n at 1 again.
        if (After_Present) After_Present(static_cast<i32>(Present_Times.size()));
        return 1;
    };
}

// Prepares a six-frame movie, the recording display and the sound handover for each test. The
// hooks, the driver table and the screen size are globals, so TearDown resets them before the base
// class takes its turn.
class MovieLoopTest : public SoundInstallTest {
  protected:
    void SetUp() override {
        SoundInstallTest::SetUp();
        // GoogleTest still calls TearDown after a skip here, so everything there must cope with a
        // SetUp that stopped at this point.
        if (!Movie_Writer_Available()) GTEST_SKIP() << "built without FFmpeg";
        MovieSpec spec;
        spec.frames = LOOP_MOVIE_FRAMES;
        spec.rate = LOOP_MOVIE_RATE;
        ASSERT_TRUE(Write_Movie(dir.file("CINE.BIK"), spec));
        setenv("TORV_REGISTRY", dir.file("registry").c_str(), 1);
        Movie_Sound_Handover();
        Loop_Events.clear();
        Present_Times.clear();
        Present_Volumes.clear();
        After_Present = nullptr;
        GameLoopState = LOOP_NEW_GAME;
        Install_Recording_Display();
        Movie_Hooks.hideGameMouse = [] {
            Loop_Events.push_back("hide");
            return 1;
        };
        Movie_Hooks.showGameMouse = [] {
            Loop_Events.push_back("show");
            return 1;
        };
        System_Error_Msg_Hook = test_support::Throw_Fatal;
    }
    void TearDown() override {
        System_Error_Msg_Hook = nullptr;
        Keyboard_Shutdown();
        Platform_Input_Reset();
        Platform_Clear_Messages();
        Movie_Hooks = MovieHooks{};
        Driver_Table = DriverTable{};
        Screen_Width = Screen_Height = Screen_Format = 0;
        GameLoopState = LOOP_NEW_GAME;
        Movie_Sound_Takeback();
        unsetenv("TORV_REGISTRY");
        SoundInstallTest::TearDown();
    }
    static void Set_Media_Root(const std::string& root) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size counts the terminator. An empty root is therefore written as one NUL byte, and
        // is treated as no root at all.
        RegSetValueExA(key, MOVIE_MEDIA_ROOT_VALUE, 0, REG_SZ,
                       reinterpret_cast<const u8*>(root.c_str()),
                       static_cast<DWORD>(root.size() + 1));
        RegCloseKey(key);
    }
    i32 Frames_Shown() const {
        return static_cast<i32>(std::count(Loop_Events.begin(), Loop_Events.end(), "frame"));
    }
};

TEST_F(MovieLoopTest, ShowsEveryFrameOnePerFrameTimeBlankingTheFirstTwo) {
    SetSoundVolume(80);
    const u32 start = timeGetTime();
    EXPECT_EQ(Play_Movie("CINE.BIK", -1, -1, 0), 1);
    const std::vector<std::string> expected = {
        "hide",    "blank", "frame",   "present", "blank",   "frame", "present", "frame",
        "present", "frame", "present", "frame",   "present", "frame", "present", "show"};
    EXPECT_EQ(Loop_Events, expected);
    ASSERT_EQ(Present_Times.size(), static_cast<std::size_t>(LOOP_MOVIE_FRAMES));
    // The expected times are computed from the first frame, giving 0, 66, 133, 200, 266 and 333
    // ms; adding a rounded 66 each time would reach only 330.
    for (i32 k = 0; k < LOOP_MOVIE_FRAMES; ++k)
        EXPECT_EQ(Present_Times[k] - Present_Times[0], static_cast<u32>(k * 1000 / LOOP_MOVIE_RATE))
            << "frame " << k;
    EXPECT_LT(Present_Times[0] - start, 5u);
    // 80 x 32768 / 127, truncated.
    EXPECT_EQ(Present_Volumes[0], 20641);
    EXPECT_EQ(Active_Movie, nullptr);
}

TEST_F(MovieLoopTest, EachWayOfStoppingEndsTheMovieAtOnce) {
    struct Stop {
        const char* name;
        void (*after)(i32);
    };
    // Each stop comes after the second present. The keys are injected from the hook and waited
    // for, so the press has been handled before the loop goes on to its next frame.
    static const Stop stops[] = {
        {"WM_CLOSE",
         [](i32 n) {
             if (n == 2) PostMessageA(nullptr, WM_CLOSE, 0, 0);
         }},
        {"Space",
         [](i32 n) {
             if (n == 2) {
                 Platform_Input_Inject_Key(57, true);
                 Platform_Input_Wait_Handled();
             }
         }},
        {"Enter",
         [](i32 n) {
             if (n == 2) {
                 Platform_Input_Inject_Key(28, true);
                 Platform_Input_Wait_Handled();
             }
         }},
        {"Esc",
         [](i32 n) {
             if (n == 2) {
                 Platform_Input_Inject_Key(1, true);
                 Platform_Input_Wait_Handled();
             }
         }},
        {"quit state",
         [](i32 n) {
             if (n == 2) GameLoopState = LOOP_QUIT;
         }},
        // Last: the movie leaves the quit request for the program.
        {"WM_QUIT",
         [](i32 n) {
             if (n == 2) PostQuitMessage(7);
         }},
    };
    ASSERT_EQ(Keyboard_Init(nullptr, nullptr), 1);
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        Loop_Events.clear();
        Present_Times.clear();
        After_Present = stop.after;
        EXPECT_EQ(Play_Movie("CINE.BIK", -1, -1, 0), 1);
        EXPECT_EQ(Present_Times.size(), 2u);
        EXPECT_EQ(Loop_Events.back(), "show");
        // The quit state of one row would otherwise stop the movie of the next.
        GameLoopState = LOOP_NEW_GAME;
        // Releases all three keys whichever was pressed, so that none is still down in the next
        // row.
        Platform_Input_Inject_Key(57, false);
        Platform_Input_Inject_Key(28, false);
        Platform_Input_Inject_Key(1, false);
        ASSERT_TRUE(Platform_Input_Wait_Handled());
    }
    // The quit request the movie took is left for the program.
    MSG msg{};
    bool quitLeft = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) quitLeft |= msg.message == WM_QUIT;
    EXPECT_TRUE(quitLeft);
}

// Keys are the movie's while it plays: one pressed and released during it,
// or the Space that ends it and is let go after, is neither held nor waiting
// to be read by the screen that follows.
TEST_F(MovieLoopTest, KeysOfTheMovieAreNotLeftForTheNextScreen) {
    constexpr i32 SCAN_R = 0x13;
    constexpr i32 SCAN_SPACE_KEY = 57;
    struct Keys {
        const char* name;
        void (*after)(i32);
        i32 presents;
        i32 releasedAfter;  // a key still down when the movie ends, or -1
    };
    static const Keys cases[] = {
        {"R during the movie",
         [](i32 n) {
             if (n == 2 || n == 4) {
                 // Pressed at the second present and released at the fourth, both while the movie
                 // plays to its full six frames.
                 Platform_Input_Inject_Key(SCAN_R, n == 2);
                 Platform_Input_Wait_Handled();
             }
         },
         LOOP_MOVIE_FRAMES, -1},
        {"Space held past the end",
         [](i32 n) {
             if (n == 3) {
                 // Space ends the movie at the third present and is still down when Play_Movie
                 // returns; the release comes afterwards, from releasedAfter.
                 Platform_Input_Inject_Key(SCAN_SPACE_KEY, true);
                 Platform_Input_Wait_Handled();
             }
         },
         3, SCAN_SPACE_KEY},
    };
    ASSERT_EQ(Keyboard_Init(nullptr, nullptr), 1);
    for (const Keys& k : cases) {
        SCOPED_TRACE(k.name);
        Present_Times.clear();
        After_Present = k.after;
        EXPECT_EQ(Play_Movie("CINE.BIK", -1, -1, 0), 1);
        EXPECT_EQ(Present_Times.size(), static_cast<std::size_t>(k.presents));
        if (k.releasedAfter >= 0) {
            Platform_Input_Inject_Key(k.releasedAfter, false);
            ASSERT_TRUE(Platform_Input_Wait_Handled());
        }
        // No key may be held, and none may wait in the buffer either: a press taken by the movie
        // would otherwise act on the next screen.
        EXPECT_EQ(Key_Is_Down(SCAN_R), 0);
        EXPECT_EQ(Key_Is_Down(SCAN_SPACE_KEY), 0);
        EXPECT_EQ(Keyboard_Has_Input(), 0);
        EXPECT_EQ(Keyboard_Read_Key(nullptr), 0);
    }
}

TEST_F(MovieLoopTest, MusicThatPlayedStartsAgainFromItsBeginningAndTheMovieIsHeard) {
    ASSERT_EQ(Music_Play(0, 0), 1);
    const i32 fresh = Music_View().position;
    // Firing the timers moves the music on, so that finding the fresh position again after the
    // movie proves a restart and not a continuation.
    Platform_Sound_Fire_Timers();
    Platform_Sound_Fire_Timers();
    ASSERT_NE(Music_View().position, fresh);
    Null_Sound_Clear_Events();
    const u64 audibleBefore = Null_Sound_Audible_Frames();
    EXPECT_EQ(Play_Movie("CINE.BIK", -1, -1, 0), 1);
    EXPECT_EQ(Music_IsPlaying(), 1);
    EXPECT_EQ(Music_CurrentTrack(), 0);
    EXPECT_EQ(Music_View().position, fresh);
    // The movie's tone went out through a stream of the handed-over driver.
    bool streamStarted = false;
    for (const NullSoundEvent& e : Null_Sound_Events())
        streamStarted |= e.start && !e.positional && e.fileBytes > 0;
    EXPECT_TRUE(streamStarted);
    EXPECT_GT(Null_Sound_Audible_Frames(), audibleBefore);
}

TEST_F(MovieLoopTest, MoviesAreFoundInTheWorkingFolderThenUnderTheMediaRoot) {
    std::filesystem::create_directories(dir.file("media/MOVIE"));
    // The movie leaves the working folder and lies in MOVIE under the media root. It is asked for
    // with a lower-case extension, which must find the upper-case file.
    std::filesystem::rename(dir.file("CINE.BIK"), dir.file("media/MOVIE/M14E.BIK"));
    EXPECT_EQ(Play_Movie("M14E.bik", -1, -1, 0), -1);  // no media root set
    Set_Media_Root(dir.file("media"));
    EXPECT_EQ(Movie_Media_Root(), dir.file("media"));
    EXPECT_EQ(Play_Movie("M14E.bik", -1, -1, 0), 1);
    EXPECT_EQ(Frames_Shown(), LOOP_MOVIE_FRAMES);
    EXPECT_EQ(Play_Movie("M15E.bik", -1, -1, 0), -1);
    Set_Media_Root("");
    EXPECT_EQ(Play_Movie("M14E.bik", -1, -1, 0), -1);
    // One play: the cursor hidden and shown, two blanks, each frame drawn and presented.
    EXPECT_EQ(Loop_Events.size(), static_cast<std::size_t>(4 + 2 * LOOP_MOVIE_FRAMES));
}

TEST_F(MovieLoopTest, FilesThatAreNoPlayableMovieCountAsMissing) {
    const std::string good = dir.read("CINE.BIK");
    MovieSpec none;
    none.frames = 0;
    ASSERT_TRUE(Write_Movie(dir.file("EMPTY.BIK"), none));
    MovieSpec wide;
    wide.width = 8000;
    wide.height = 8;
    wide.frames = 1;
    wide.toneHertz = 0;
    wide.codec = MovieCodec::Raw;
    ASSERT_TRUE(Write_Movie(dir.file("WIDE.BIK"), wide));
    std::string garbled = good;
    // The first 200 bytes stay intact, then every seventh byte is replaced by the low byte of k x
    // 31: at 200 that is 6200, so 56. No chance is involved, so the damage falls on the same
    // places in each run.
    for (std::size_t k = 200; k < garbled.size(); k += 7) garbled[k] = static_cast<char>(k * 31);
    dir.write("GARBLED.BIK", garbled);
    dir.write("CUT.BIK", good.substr(0, 400));
    dir.write("TEXT.BIK", "not a movie at all");
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("movie", "garbled", garbled));
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("movie", "cut", good.substr(0, 400)));
    // Each file fails in its own way: no frames, a width of 8000, overwritten bytes, a cut after
    // 400 bytes, and plain text. The names carry no extension, yet the files end in .BIK.
    for (const char* name : {"EMPTY", "WIDE", "GARBLED", "CUT", "TEXT"}) {
        SCOPED_TRACE(name);
        // The inner check wants -1, as for a missing movie, the outer one that no fatal error was
        // raised on the way.
        EXPECT_EQ(test_support::Fatal_Of([&] { EXPECT_EQ(Play_Movie(name, -1, -1, 0), -1); }), 0);
    }
    // Not even the cursor was hidden, so the files were turned down before the display was
    // touched.
    EXPECT_TRUE(Loop_Events.empty());
}

TEST_F(MovieLoopTest, APictureThatStopsDecodingEndsTheMovieWithWhatWasShown) {
    // The header promises more pictures than the file holds.
    MovieSpec spec;
    spec.frames = 40;
    spec.toneHertz = 0;
    ASSERT_TRUE(Write_Movie(dir.file("LONG.BIK"), spec));
    const std::string whole = dir.read("LONG.BIK");
    // Half the file is kept, header included, so decoding starts well and breaks off somewhere on
    // the way.
    dir.write("LONG.BIK", whole.substr(0, whole.size() / 2));
    EXPECT_EQ(test_support::Fatal_Of([&] { EXPECT_EQ(Play_Movie("LONG", -1, -1, 0), 1); }), 0);
    // Where the cut falls among the pictures depends on the encoder, so only bounds are checked.
    EXPECT_GT(Frames_Shown(), 1);
    EXPECT_LT(Frames_Shown(), 40);
    EXPECT_EQ(Loop_Events.back(), "show");
}

TEST_F(MovieLoopTest, ARateOutsideOneToOneHundredTwentyIsPacedAtFifteen) {
    MovieSpec racing;
    racing.frames = 3;
    racing.rate = 240;
    racing.toneHertz = 0;
    ASSERT_TRUE(Write_Movie(dir.file("RACING.BIK"), racing));
    EXPECT_EQ(Play_Movie("RACING", -1, -1, 0), 1);
    ASSERT_EQ(Present_Times.size(), 3u);
    // At the file's own rate of 240 the third frame would come after 8 ms.
    EXPECT_EQ(Present_Times[2] - Present_Times[0], 133u);  // 2 x 1000 / 15
}

TEST_F(MovieLoopTest, ASmallMovieWithOddSidesPlaysWholeAndSeedsTheFuzzer) {
    MovieSpec small;
    // Neither side is a multiple of 16, a usual block size of video codecs, nor even of 4.
    small.width = 34;
    small.height = 18;
    small.frames = 3;
    small.toneHertz = 300;
    ASSERT_TRUE(Write_Movie(dir.file("SMALL.BIK"), small));
    EXPECT_EQ(Play_Movie("SMALL", 4, 5, 0), 1);
    EXPECT_EQ(Frames_Shown(), 0);  // drawn at (4, 5), not in the middle
    EXPECT_EQ(std::count(Loop_Events.begin(), Loop_Events.end(), "present"), 3);
    small.codec = MovieCodec::Raw;
    ASSERT_TRUE(Write_Movie(dir.file("RAW.BIK"), small));
    EXPECT_EQ(Play_Movie("RAW", -1, -1, 0), 1);
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("movie", "small", dir.read("SMALL.BIK")));
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("movie", "raw", dir.read("RAW.BIK")));
}

TEST_F(MovieLoopTest, TheIntroPlaysOnlyForAProfileThatHasNotSeenIt) {
    // An unset introSeen hook stands for no profile and plays nothing, as does one that returns 1;
    // an answer of 0 starts the movie.
    EXPECT_EQ(Play_Intro_Movie(), 0);  // no profile
    Movie_Hooks.introSeen = [] { return 1; };
    EXPECT_EQ(Play_Intro_Movie(), 0);
    EXPECT_EQ(Frames_Shown(), 0);
    Movie_Hooks.introSeen = [] { return 0; };
    EXPECT_EQ(Play_Intro_Movie(), 1);
    EXPECT_EQ(Frames_Shown(), LOOP_MOVIE_FRAMES);
}

}  // namespace
