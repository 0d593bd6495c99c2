/*
 * Runs a movie from start to end in its own loop, which pumps messages, watches the stop keys and
 * draws each frame when it is due. Play_Movie wraps that loop and reports the result to the
 * moviePlayed hook. Around the loop, music that was playing is stopped and started again, and the
 * game cursor is hidden and shown. The sound handover gives the movie library the game's digital
 * driver, so it has to happen before a movie that should be heard.
 */
#include "audio/movie/play_movie.h"

#include <algorithm>
#include <new>

#include "audio/movie/movie_player.h"
#include "audio/music/music.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_system.h"
#include "core/shell/game_state.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/startup.h"
#include "engine/display/display_state.h"
#include "engine/input/keyboard_api.h"
#include "platform/bink.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/registry.h"

MovieHooks Movie_Hooks;
MoviePlayer* Active_Movie = nullptr;

namespace {

constexpr i32 SCAN_ESCAPE = 1;
constexpr i32 SCAN_ENTER = 28;
constexpr i32 SCAN_SPACE = 57;
constexpr i32 MOVIE_BLANKED_FRAMES = 2;
constexpr u32 MOVIE_ROOT_MAX = 1024;

bool Movie_Stop_Key_Held() {
    return Key_Is_Down(SCAN_ESCAPE) || Key_Is_Down(SCAN_ENTER) || Key_Is_Down(SCAN_SPACE);
}

// Pending messages first; false when one of them ends the movie.
bool Movie_Pump_Messages() {
    MSG msg{};
    // Peeking first keeps GetMessageA from blocking when the queue is empty, which would freeze
    // the movie.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The quit request was meant for the program, not only the movie.
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        // A close request is taken from the queue without being dispatched, so it ends the movie
        // and does not reach the window procedure.
        if (msg.message == WM_CLOSE || msg.message == WM_QUIT) return false;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

void Movie_Blank_Screen() {
    const DriverTable& d = Driver_Table;
    if (d.Drv_Set_Viewport) d.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
    if (d.Drv_Begin_Scene) d.Drv_Begin_Scene();
    if (d.Drv_Fill_Rect)
        d.Drv_Fill_Rect(1, 0, 0, d.Drv_Make_Color ? d.Drv_Make_Color(0, 0, 0) : 0,
                        static_cast<u16>(Screen_Width), static_cast<u16>(Screen_Height));
    if (d.Drv_End_Scene) d.Drv_End_Scene();
}

// Tries the name as given, then under the media root: root "D:\Game" and name "intro" give
// "D:\Game\MOVIE\intro". The second try can use the same player because a failed Open leaves it
// closed.
i32 Open_Movie(MoviePlayer* player, const char* name, i32 x, i32 y) {
    if (player->Open(name, x, y, 1)) return 1;
    std::string root = Movie_Media_Root();
    if (root.empty()) return 0;
    if (root.back() != '\\' && root.back() != '/') root += '\\';
    const std::string second = root + "MOVIE\\" + name;
    return player->Open(second.c_str(), x, y, 1);
}

}  // namespace

// A missing key, a missing or overlong value and a value that is not text all give the empty
// string.
std::string Movie_Media_Root() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char text[MOVIE_ROOT_MAX] = {};
    // One byte is held back for the closing zero written below, since registry text need not be
    // stored with one.
    DWORD type = 0, size = sizeof text - 1;
    const LONG r = RegQueryValueExA(key, MOVIE_MEDIA_ROOT_VALUE, nullptr, &type,
                                    reinterpret_cast<u8*>(text), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    text[std::min<DWORD>(size, sizeof text - 1)] = 0;
    return text;
}

namespace {

// With keepLooping the end of the movie is ignored, and only a message, a stop key, the quitting
// game or a failed frame ends the loop.
i32 Play_Movie_Loop(const char* name, i32 x, i32 y, i32 keepLooping) {
    auto* player = new (std::nothrow) MoviePlayer;
    if (!player) return 0;
    if (!Open_Movie(player, name, x, y)) {
        delete player;
        return -1;
    }
    const bool musicStopped = Music_IsPlaying() != 0;
    // Noted before the stop, so that Music_Play can be given the same track after the movie; it
    // starts from the beginning.
    const i32 track = musicStopped ? Music_CurrentTrack() : 0;
    if (musicStopped) Music_Stop();
    player->SetVolume(Effects_Volume);
    Keyboard_Discard_Key();
    if (Movie_Hooks.hideGameMouse) Movie_Hooks.hideGameMouse();

    Active_Movie = player;
    i32 shown = 0;
    while (keepLooping || !player->done) {
        if (!Movie_Pump_Messages()) break;
        if (GameLoopState == LOOP_QUIT || Movie_Stop_Key_Held()) break;
        // Nothing to draw yet: give the time back rather than spin.
        if (!Check_Display_Restore() || BinkWait(player->bink)) {
            Sleep(1);
            continue;
        }
        // A frame drawn without the texture covers only its own rectangle, so the page is cleared
        // to black before each of the first two frames. After that the border is left as it is.
        if (shown < MOVIE_BLANKED_FRAMES) Movie_Blank_Screen();
        if (!player->NextFrame()) break;
        if (Driver_Table.Drv_Present) Driver_Table.Drv_Present();
        ++shown;
    }
    // Cleared before the player is deleted, so that it does not point to freed memory.
    Active_Movie = nullptr;

    player->Close();
    delete player;
    // The key that ended the movie is the movie's, not the next screen's.
    Keyboard_Discard_Key();
    if (Movie_Hooks.showGameMouse) Movie_Hooks.showGameMouse();
    if (musicStopped) Music_Play(track, 0);
    return 1;
}

}  // namespace

i32 Play_Movie(const char* name, i32 x, i32 y, i32 keepLooping) {
    const i32 result = Play_Movie_Loop(name, x, y, keepLooping);
    // Called for failures as well, with the result 0 or -1.
    if (Movie_Hooks.moviePlayed) Movie_Hooks.moviePlayed(name, result);
    return result;
}

i32 Play_Intro_Movie() {
    // Only a flag of 0 plays the intro: -1 means there is no profile, and other values mean it was
    // seen.
    if (!Movie_Hooks.introSeen || Movie_Hooks.introSeen() != 0) return 0;
    // A position of -1, -1 asks MoviePlayer::Open to centre the picture.
    return Play_Movie(Get_Intro_Movie_Name(), -1, -1, 0);
}

void Movie_Sound_Handover() {
    BinkSetSoundSystem(BinkOpenMiles, Sound_GetDigitalDriver());
}

void Movie_Sound_Takeback() {
    BinkSetSoundSystem(BinkOpenMiles, nullptr);
}
