// Loads arbitrary bytes as the message lines of a saved game. A load either
// fails, leaving the lines as they were, or leaves lines whose active count
// is the lines in use and whose texts end within their field; those lines
// are then posted to, aged to their end on the scheduler, drawn into the
// message surface and saved again without harm.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/message/batch.h"
#include "control/message/message_lines.h"
#include "core/save/save_load_manager.h"
#include "core/shell/shell_globals.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"

namespace {

std::string g_savePath;

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("messagelines") + "/FUZZ";
    fuzz::Start_Battle_Tables();
    Install_Message_Lines();
    Create_Batch_MessageLines();
    Hardware_3D = 1;
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    return true;
}

bool Same(const MessageLineState& a, const MessageLineState& b) {
    return a.chatTyping == b.chatTyping && a.chatSendRequest == b.chatSendRequest &&
           a.chatLineIndex == b.chatLineIndex && a.rectMin == b.rectMin && a.rectMax == b.rectMax &&
           a.activeCount == b.activeCount && std::memcmp(a.lines, b.lines, sizeof a.lines) == 0;
}

bool Consistent() {
    i32 inUse = 0;
    for (const MessageLine& line : Message_Lines.lines) {
        if (line.inUse > 1 || line.life > MESSAGE_LIFE_FULL) return false;
        if (!std::memchr(line.text, 0, sizeof line.text)) return false;
        inUse += line.inUse;
    }
    return inUse == Message_Lines.activeCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    ResetMessageLines();
    ShowMessageText("before the load", 1);
    const MessageLineState before = Message_Lines;
    fuzz::Save_As_Block(g_savePath, 4000, data, size);
    SaveLoadManager s;
    if (s.Open4Load(g_savePath.c_str()) != 1 || !s.GotoBlock(4000)) std::abort();
    if (!SLMessageLineVar(&s)) {
        if (!Same(before, Message_Lines)) std::abort();
        return 0;
    }
    if (!Consistent()) std::abort();
    ShowMessageText("after the load", 2);
    ShowMessageById(28015);
    for (i32 tick = 0; tick < 700; ++tick) {
        ++GameTick;
        ProcessAllTasks();
        DrawMessageLines(Pack_Point(0, 0), Pack_Point(639, 479));
        if (!Consistent()) std::abort();
    }
    SaveLoadManager again;
    if (again.Open4Save((g_savePath + "2").c_str()) != 1 || !again.BeginBlock(4000)) std::abort();
    if (!SLMessageLineVar(&again)) std::abort();
    return 0;
}
