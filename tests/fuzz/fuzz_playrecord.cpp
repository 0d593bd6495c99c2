// The game's record reader (TORV_REPLAY) on arbitrary bytes: each input is
// read or refused with a reason; what is read writes back to the same
// bytes, and is replayed at the replay's seams: every answer the record
// holds is asked for in its order (the clock, the keyboard, the command
// ring, the window's messages, the sound output's open, the screens), which
// must give the recorded answers with no difference, and the end check must count what was left
// (the tick digests, which only the recorded battle gives).
#include <cstdint>
#include <string>
#include <vector>

#include "control/command/command_queue.h"
#include "core/shell/shell_hooks.h"
#include "engine/input/keyboard_api.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/sound.h"
#include "sim/play_record.h"
#include "tools/formats/input_record.h"
#include "ui/panel/panel_manager.h"

namespace {

// More answers than this are not asked for: a run may hold billions.
constexpr u64 MAX_ANSWERS = 100000;

bool g_differed = false;

i32 Start_Screen(i32 id) {
    PanelManager.currentId = id;
    return 1;
}

void Ask(const PlayEvent& e) {
    u16 modifiers = 0;
    for (u32 n = 0; n < e.count; ++n) {
        switch (e.kind) {
            case PLAY_SCREEN:
                Run_Hook(Shell_Hooks.PanelManagerStartPanel, e.screen);
                break;
            case PLAY_CLOCK:
                if (timeGetTime() != e.value) __builtin_trap();
                break;
            case PLAY_KEY_DOWN:
                if (static_cast<u32>(Key_Is_Down(e.question)) != e.value) __builtin_trap();
                break;
            case PLAY_KEY_INPUT:
                if (static_cast<u32>(Keyboard_Has_Input()) != e.value) __builtin_trap();
                break;
            case PLAY_KEY_READ:
                Keyboard_Read_Key(&modifiers);
                break;
            case PLAY_KEY_PEEK:
                Keyboard_Peek_Key(&modifiers);
                break;
            case PLAY_MODIFIERS:
                if (Keyboard_Get_Modifiers() != e.value) __builtin_trap();
                break;
            case PLAY_MESSAGE: {
                MSG m{};
                const u32 found = static_cast<u32>(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
                if (found != e.value || (found && m.message != static_cast<UINT>(e.question)))
                    __builtin_trap();
                break;
            }
            case PLAY_POP: {
                const UserCmd* c = gCommandQueue.Pop();
                if ((c != nullptr) != (e.popped != 0)) __builtin_trap();
                if (c && (c->code != e.command.code || c->param != e.command.param))
                    __builtin_trap();
                break;
            }
            case PLAY_SOUND_OUTPUT: {
                HDIGDRIVER driver = nullptr;
                const PCMWAVEFORMAT f{WAVE_FORMAT_PCM, 2, SOUND_OUTPUT_RATE, 88200, 4, 16};
                const bool opened = AIL_waveOutOpen(&driver, nullptr, 0, &f) == 0;
                if (opened != (e.value != 0)) __builtin_trap();
                if (opened) AIL_waveOutClose(driver);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputRecord record;
    std::string error;
    if (!Parse_Input_Record(data, size, &record, &error)) {
        if (error.empty() || !record.events.empty()) __builtin_trap();
        return 0;
    }
    const std::vector<u8> back = Input_Record_File(record).data();
    if (back.size() != size || !std::equal(back.begin(), back.end(), data)) __builtin_trap();
    u64 answers = 0;
    bool digests = false;
    for (const PlayEvent& e : record.events) {
        answers += e.count;
        digests = digests || e.kind == PLAY_DIGEST;
    }
    if (answers > MAX_ANSWERS) return 0;
    Shell_Hooks.PanelManagerStartPanel = Start_Screen;
    Play_Replay_Differs = [](const std::string&) { g_differed = true; };
    g_differed = false;
    Play_Replay_Begin(record, stderr);
    for (const PlayEvent& e : record.events)
        if (e.kind != PLAY_DIGEST) Ask(e);
    const int end = Play_Replay_Check_End(stderr);
    Play_Record_Stop();
    if (g_differed || (end != 0) != digests) __builtin_trap();
    return 0;
}
