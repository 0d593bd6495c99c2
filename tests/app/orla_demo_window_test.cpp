// orla-demo in a real X server (Xvfb) under the sdl2 backend: moving the
// real pointer moves the demo's cursor over the page, and the places it
// left show the page again. Skipped where the programs were built without
// SDL2 or Xvfb, xdotool or ImageMagick's import is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "tests/app/app_support.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_model.h"
#include "tools/demo/demo_scene.h"

using namespace app_test;

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kPageW = 800, kPageH = 600;
// How long a test waits for a state the demo reaches: minutes, so that a
// loaded machine only makes it slower.
constexpr auto kStateWait = std::chrono::minutes(5);

// Starts a program of this build in the background with its output in a file.
pid_t Start(const std::string& name, const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::string>>& env, const std::string& out) {
    const std::string path = Program(name);
    pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        std::_Exit(127);
    }
    return pid;
}

// Waits up to ms for the process to end; its wait status, or -1.
int Wait_For(pid_t pid, int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// Runs a shell command on the display; its standard output.
std::string Sh(int display, const std::string& command) {
    std::string full = "DISPLAY=:" + std::to_string(display) + " " + command;
    std::string out;
    if (FILE* pipe = ::popen(full.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, pipe)) out += buf;
        ::pclose(pipe);
    }
    return out;
}

int Shell_Value(const std::string& shell, const std::string& key) {
    size_t at = shell.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
}

struct Point {
    int x, y;
};

// xdotool moves that take the cursor from `from` to `to` (page
// coordinates) in relative steps of at most three pixels: small enough that
// the mouse moves the cursor by exactly as much, without acceleration. The
// demo's mouse is exclusive, so the window holds the pointer and only its
// motion counts.
std::string Walk(Point from, Point to) {
    std::string moves;
    Point p = from;
    while (p.x != to.x || p.y != to.y) {
        const int dx = std::max(-3, std::min(3, to.x - p.x));
        const int dy = std::max(-3, std::min(3, to.y - p.y));
        p.x += dx;
        p.y += dy;
        moves += " mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy) +
                 " sleep 0.02";
    }
    return moves;
}

// The rectangle the cursor covers with the pointer at p.
DemoBox Cursor_Box(Point p) {
    return {p.x - DEMO_CURSOR_HOT_X, p.y - DEMO_CURSOR_HOT_Y,
            p.x - DEMO_CURSOR_HOT_X + DEMO_CURSOR_WIDTH - 1,
            p.y - DEMO_CURSOR_HOT_Y + DEMO_CURSOR_HEIGHT - 1};
}

bool In(const DemoBox& b, int x, int y) {
    return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
}

// The arrow's opaque pixels: where they lie from the hot spot and the
// colours its frames give them on the screen.
struct CursorPixel {
    int dx, dy;
    std::vector<u32> shown;
};

std::vector<CursorPixel> Cursor_Pixels() {
    std::vector<CursorPixel> pixels;
    const DemoFrame first = Demo_Cursor_Frame(0);
    for (size_t i = 0; i < first.size(); ++i) {
        if ((first[i] >> 16) != 31) continue;
        CursorPixel c{static_cast<int>(i) % DEMO_CURSOR_WIDTH - DEMO_CURSOR_HOT_X,
                      static_cast<int>(i) / DEMO_CURSOR_WIDTH - DEMO_CURSOR_HOT_Y,
                      {}};
        for (int f = 0; f < DEMO_CURSOR_FRAMES; ++f)
            c.shown.push_back(Shown(Rgb565_Of_444(Demo_Cursor_Frame(f)[i] & 0xFFFF)));
        pixels.push_back(c);
    }
    return pixels;
}

// Whether the picture shows the whole arrow with its hot spot at p (page
// coordinates; the page lies at `window` in the picture).
bool Arrow_At(const ScreenPicture& picture, Point window, Point p) {
    static const std::vector<CursorPixel> pixels = Cursor_Pixels();
    for (const CursorPixel& c : pixels) {
        const int x = p.x + c.dx, y = p.y + c.dy;
        if (x < 0 || y < 0 || x >= kPageW || y >= kPageH) return false;
        const u32 got = Pixel_At(picture, window.x + x, window.y + y);
        if (std::find(c.shown.begin(), c.shown.end(), got) == c.shown.end()) return false;
    }
    return true;
}

// Where the screenshot shows the cursor, its hot spot in page coordinates:
// an arrow the reference page does not show there (the page draws the
// cursor's frames as sprites too). False when it shows it nowhere.
bool Find_Cursor(const ScreenPicture& shot, Point window, const ScreenPicture& page, Point* at) {
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x)
            if (Arrow_At(shot, window, {x, y}) && !Arrow_At(page, {0, 0}, {x, y})) {
                *at = {x, y};
                return true;
            }
    return false;
}

// Whether the demo drew its animated sprites anew between two screenshots:
// the later one is no stale picture.
bool Redrawn(const ScreenPicture& before, const ScreenPicture& after, Point window) {
    const DemoBox anim = Demo_Anim_Box();
    int changed = 0;
    for (int y = anim.y0; y <= anim.y1; ++y)
        for (int x = anim.x0; x <= anim.x1; ++x)
            changed += Pixel_At(before, window.x + x, window.y + y) !=
                       Pixel_At(after, window.x + x, window.y + y);
    return changed > 20;
}

// Moves the demo's cursor to p by the mouse's motion and waits until a
// screenshot shows it there (left in `shot`). Each round walks the cursor
// from where the screen shows it, or from the page's corner when it shows
// it nowhere, once two screenshots agree on it with the demo's animation
// drawn anew between them: the picture lags the motion on a loaded
// machine, and moves can be lost (the window takes the pointer late, a
// move races the pointer's warp back).
bool Move_Cursor_To(int display, const std::string& id, const std::string& file, Point window,
                    const ScreenPicture& page, Point p, ScreenPicture* shot) {
    const std::string focus = " windowfocus --sync " + id + " sleep 0.2";
    // Large moves up and left put the cursor in the corner, whatever came
    // before.
    const std::string toCorner =
        " mousemove_relative -- -900 -700 sleep 0.1 mousemove_relative -- -900 -700 sleep 0.1";
    const auto until = std::chrono::steady_clock::now() + kStateWait;
    bool haveLast = false, seenLast = false;
    Point last{-1, -1};
    ScreenPicture lastShot;
    while (std::chrono::steady_clock::now() < until) {
        Sh(display, "import -window root -depth 8 rgb:" + file);
        if (!Read_Rgb(file, kScreenW, kScreenH, shot)) return false;
        Point at{-1, -1};
        const bool seen = Find_Cursor(*shot, window, page, &at);
        if (seen && at.x == p.x && at.y == p.y) return true;
        if (haveLast && seen == seenLast && at.x == last.x && at.y == last.y &&
            Redrawn(lastShot, *shot, window)) {
            Sh(display, "xdotool" + focus + (seen ? Walk(at, p) : toCorner + Walk({0, 0}, p)));
            haveLast = false;
            continue;
        }
        if (!haveLast || seen != seenLast || at.x != last.x || at.y != last.y) lastShot = *shot;
        haveLast = true;
        seenLast = seen;
        last = at;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return false;
}

// Every page pixel outside the skipped boxes shows the reference page.
void Expect_Page(const ScreenPicture& shot, Point window, const ScreenPicture& page,
                 const std::vector<DemoBox>& skip, const char* what) {
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            bool skipped = false;
            for (const DemoBox& b : skip) skipped = skipped || In(b, x, y);
            if (skipped || Pixel_At(shot, window.x + x, window.y + y) == Pixel_At(page, x, y))
                continue;
            if (wrong++ == 0) firstX = x, firstY = y;
        }
    EXPECT_EQ(wrong, 0) << what << ": first differing page pixel " << firstX << "," << firstY;
}

// The demo in its own window on a fresh Xvfb server, with extra
// environment; found once it names its renderer. display < 0: no server.
using Env = std::pair<std::string, std::string>;

struct DemoWindow {
    pid_t server = 0;
    int display = -1;
    pid_t demo = 0;
    std::string id;
    Point window{0, 0};
    std::string geometry;
};

DemoWindow Start_Demo_Window(TempDir& dir, const std::vector<Env>& extra) {
    DemoWindow w;
    w.display = Start_Xvfb(&w.server, kScreenW, kScreenH);
    if (w.display < 0) {
        if (w.server > 0) ::kill(w.server, SIGTERM), ::waitpid(w.server, nullptr, 0);
        return w;
    }
    const std::string name = std::string(":").append(std::to_string(w.display));
    // The desktop libraries under SDL (D-Bus) keep blocks until the process
    // ends; leaks of the demo's own are the headless runs' to find.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan ? asan : "") + ":detect_leaks=0";
    std::vector<Env> env = {
        {"DISPLAY", name}, {"TORV_BACKEND", "sdl2"}, {"ASAN_OPTIONS", asanOptions}};
    env.insert(env.end(), extra.begin(), extra.end());
    w.demo = Start("orla-demo", {"--data", dir.file("demo")}, env, dir.file("demo.out"));
    // A search that meets a window closing while it looks (the libraries'
    // helper windows) ends with an X error and finds nothing: it looks again.
    const auto until = std::chrono::steady_clock::now() + kStateWait;
    do
        w.id = Sh(w.display, "timeout " + std::to_string(kStateWait.count() * 60) +
                                 " xdotool search --sync --onlyvisible --name '^orla demo$'");
    while (w.id.empty() && std::chrono::steady_clock::now() < until);
    // The demo names its renderer once its mouse follows the pointer.
    while (std::chrono::steady_clock::now() < until &&
           dir.read("demo.out").find("renderer:") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    w.id = w.id.substr(0, w.id.find('\n'));
    w.geometry = Sh(w.display, "xdotool getwindowgeometry --shell " + w.id);
    w.window = Point{Shell_Value(w.geometry, "X"), Shell_Value(w.geometry, "Y")};
    return w;
}

// Closes the demo's window with Alt+F4 and stops the server; the demo's wait
// status, or -1 when it did not end (it is killed then).
int Close_Demo_Window(const DemoWindow& w) {
    Sh(w.display, "xdotool windowfocus --sync " + w.id + " key --clearmodifiers alt+F4");
    int status = Wait_For(w.demo, static_cast<int>(kStateWait.count() * 60000));
    if (status == -1) ::kill(w.demo, SIGKILL), ::waitpid(w.demo, nullptr, 0);
    ::kill(w.server, SIGTERM);
    ::waitpid(w.server, nullptr, 0);
    return status;
}

// The pixels of the model's box that differ between two screenshots.
int Model_Pixels_Moved(const ScreenPicture& a, const ScreenPicture& b, Point window) {
    const DemoBox model = Demo_Model_Box();
    int moved = 0;
    for (int y = model.y0; y <= model.y1; ++y)
        for (int x = model.x0; x <= model.x1; ++x)
            moved +=
                Pixel_At(a, window.x + x, window.y + y) != Pixel_At(b, window.x + x, window.y + y);
    return moved;
}

}  // namespace

TEST(OrlaDemoWindow, CursorFollowsTheRealMouseAndLeavesNoTrail) {
    if (!Platform_Has_Sdl2()) GTEST_SKIP() << "built without SDL2";
    if (!Have_Program("Xvfb") || !Have_Program("xdotool") || !Have_Program("import"))
        GTEST_SKIP() << "Xvfb, xdotool or import is missing";
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    // The page as the headless run draws it, the cursor at the top-left.
    ChildResult still =
        Run_Program("orla-demo", {"--data", dir.file("demo"), "--png", dir.file("page.png")},
                    {{"TORV_BACKEND", "headless"}});
    ASSERT_EQ(still.status, 0) << still.err;
    ScreenPicture page;
    ASSERT_TRUE(Read_Png(dir.file("page.png"), &page));

    DemoWindow w = Start_Demo_Window(dir, {});
    if (w.display < 0) GTEST_SKIP() << "Xvfb did not start";
    const int display = w.display;
    const std::string id = w.id, geometry = w.geometry;
    const Point window = w.window;
    // Focus keeps the mouse device acquired; the cursor goes to a, then b.
    const Point a{150, 60}, b{430, 340};
    ScreenPicture shotA, shotB;
    const bool atA = Move_Cursor_To(display, id, dir.file("a.rgb"), window, page, a, &shotA);
    bool atB = atA && Move_Cursor_To(display, id, dir.file("b.rgb"), window, page, b, &shotB);
    // The model turns a step each frame it draws: a busy machine may draw
    // none between the two screenshots, so the second is taken again until
    // one has been drawn.
    const auto until = std::chrono::steady_clock::now() + kStateWait;
    while (atB && Model_Pixels_Moved(shotA, shotB, window) <= 500 &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        atB = Move_Cursor_To(display, id, dir.file("b.rgb"), window, page, b, &shotB);
    }
    int status = Close_Demo_Window(w);

    const std::string output = dir.read("demo.out");
    ASSERT_FALSE(id.empty()) << "no demo window; its output:\n" << output;
    EXPECT_EQ(Shell_Value(geometry, "WIDTH"), 800);
    EXPECT_EQ(Shell_Value(geometry, "HEIGHT"), 600);
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "the demo did not end on Alt+F4:\n" << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("window closed"), std::string::npos) << output;

    ASSERT_TRUE(atA) << "the cursor is not at " << a.x << "," << a.y << " in the first screenshot";
    ASSERT_TRUE(atB) << "the cursor is not at " << b.x << "," << b.y << " in the second screenshot";
    // The animated sprites move on, the model turns and the reference shows
    // the cursor at its start; everything else is the page.
    const DemoBox anim = Demo_Anim_Box(), start = Cursor_Box({0, 0}), model = Demo_Model_Box();
    Expect_Page(shotA, window, page, {anim, start, model, Cursor_Box(a)}, "the first screenshot");
    Expect_Page(shotB, window, page, {anim, start, model, Cursor_Box(b)}, "the second screenshot");
    // The textured cube turns between the two screenshots.
    EXPECT_NE(output.find("renderer: Direct3D"), std::string::npos) << output;
    const ModelColours inA = Model_Colours(shotA, window.x, window.y),
                       inB = Model_Colours(shotB, window.x, window.y);
    for (int c = 0; c < 4; ++c) {
        EXPECT_GT(inA.count[c], 50) << "texture colour " << c << " in the first screenshot";
        EXPECT_GT(inB.count[c], 50) << "texture colour " << c << " in the second screenshot";
    }
    EXPECT_GT(Model_Pixels_Moved(shotA, shotB, window), 500) << "the model did not turn";
}

// Under the software driver the model turns in the window as well.
TEST(OrlaDemoWindow, TheSoftwareDriverTurnsTheModel) {
    if (!Platform_Has_Sdl2()) GTEST_SKIP() << "built without SDL2";
    if (!Have_Program("Xvfb") || !Have_Program("xdotool") || !Have_Program("import"))
        GTEST_SKIP() << "Xvfb, xdotool or import is missing";
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    DemoWindow w = Start_Demo_Window(dir, {{"RENDER3D", "SOFTWARE"}});
    if (w.display < 0) GTEST_SKIP() << "Xvfb did not start";
    const int display = w.display;
    const std::string id = w.id;
    const Point window = w.window;
    // A first screenshot once the models are drawn, then screenshots until
    // they have moved, for minutes at most: a loaded machine draws the
    // sanitizer build slowly.
    ScreenPicture first, later;
    bool haveFirst = false;
    auto drawn = [&] {
        const ModelColours c = Model_Colours(first, window.x, window.y);
        return c.count[0] > 50 && c.count[1] > 50 && c.count[2] > 50 && c.count[3] > 50;
    };
    const auto until = std::chrono::steady_clock::now() + kStateWait;
    auto waiting = [&] { return std::chrono::steady_clock::now() < until; };
    while (waiting() && !(haveFirst && drawn())) {
        Sh(display, "sleep 0.3");
        Sh(display, "import -window root -depth 8 rgb:" + dir.file("a.rgb"));
        haveFirst = Read_Rgb(dir.file("a.rgb"), kScreenW, kScreenH, &first);
        if (!haveFirst) break;
    }
    const DemoBox model = Demo_Model_Box();
    int moved = 0;
    while (haveFirst && waiting() && moved <= 500) {
        Sh(display, "sleep 0.3");
        Sh(display, "import -window root -depth 8 rgb:" + dir.file("b.rgb"));
        if (!Read_Rgb(dir.file("b.rgb"), kScreenW, kScreenH, &later)) break;
        moved = 0;
        for (int y = model.y0; y <= model.y1; ++y)
            for (int x = model.x0; x <= model.x1; ++x)
                moved += Pixel_At(first, window.x + x, window.y + y) !=
                         Pixel_At(later, window.x + x, window.y + y);
    }
    Close_Demo_Window(w);

    const std::string output = dir.read("demo.out");
    ASSERT_FALSE(id.empty()) << "no demo window; its output:\n" << output;
    EXPECT_NE(output.find("renderer: software 3D"), std::string::npos) << output;
    ASSERT_TRUE(haveFirst);
    const ModelColours colours = Model_Colours(first, window.x, window.y);
    for (int c = 0; c < 4; ++c) EXPECT_GT(colours.count[c], 50) << "texture colour " << c;
    EXPECT_GT(moved, 500) << "the model did not turn";
}
