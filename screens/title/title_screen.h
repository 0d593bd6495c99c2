// The two moments without a menu board: the title screen whose progress bar
// the loading code advances at start-up, and the wait box whose bar segment
// blinks while a network set-up screen blocks on a connection. Both draw
// straight through the display driver.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/types.h"

// The one progress bar. Enabled only while its rectangle lies inside the
// screen.
struct ProgressBar {
    i32 x = 0;
    i32 y = 0;
    i32 width = 0;
    i32 height = 0;
    i32 enabled = 0;
};
extern ProgressBar Progress_Bar;

// The title screen on both pages of the display, its bar empty; 1 when the
// bar could be enabled, else 0.
i32 Draw_Title_Screen();
// Segments up to the percentage (0..100) on the bar, then presents; 1 when
// drawn or when the bar is too small to hold segments, 0 when the percentage
// is out of range, the bar is not enabled or its rectangle left the screen.
i32 Draw_Progress(i32 percent);
// Clears the bar's rectangle and flag.
void Progress_Disable();
// The wait box over the current screen with the caption (at most 31
// characters; null: "CONNECTING..."); 1 when the bar could be enabled.
i32 Draw_Wait_Box(const char* caption);

// The caption shown when none is given.
constexpr const char* WAIT_DEFAULT_CAPTION = "CONNECTING...";
constexpr i32 WAIT_CAPTION_MAX = 31;

class WaitScreen {
  public:
    WaitScreen() = default;
    WaitScreen(const WaitScreen&) = delete;
    WaitScreen& operator=(const WaitScreen&) = delete;
    virtual ~WaitScreen();

    // Draws the wait box and starts the blink thread; 0 when the thread
    // cannot be made. A screen still running is stopped first.
    i32 Start(const char* caption);
    // Ends the blink thread, waiting for it, and disables the bar; 0 when
    // the screen was not running.
    i32 Stop();

    // The last toggle's and the latest clock reading (ms); the blink
    // thread's own.
    u32 lastToggle = 0;
    u32 currentTime = 0;
    std::thread thread;
    i32 stopFlag = 0;
    i32 toggleState = 1;

  private:
    void Blink();

    std::mutex stopMutex;
    std::condition_variable stopChanged;
};

// The loading screen: a wait screen that never blinks (its stop flag starts
// set), whose Show draws the title screen.
class LoadScreen : public WaitScreen {
  public:
    LoadScreen();
    i32 Show();
};

// Fills the shell's loading-screen and progress hooks.
void Install_TitleScreen();
