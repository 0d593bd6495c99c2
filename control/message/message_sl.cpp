// The message lines in a saved game: three chat bytes, the rectangle, the
// active count and the five 261-byte lines. A loaded block is checked whole
// before it replaces the lines: a damaged one fails the load and leaves
// them as they were.
#include <cstring>

#include "control/message/batch.h"
#include "control/message/message_lines_internal.h"
#include "core/save/save_load_manager.h"

namespace {

i32 SL_Line(SaveLoadManager* s, MessageLine& line) {
    return s->SL1(&line.reserved) && s->SL1(&line.inUse) && s->SL1(&line.life) &&
           s->SLBytes(line.text, sizeof line.text) && s->SL1(&line.owner);
}

i32 SL_State(SaveLoadManager* s, MessageLineState& m) {
    if (!s->SL1(&m.chatTyping) || !s->SL1(&m.chatSendRequest) || !s->SL1(&m.chatLineIndex) ||
        !s->SL4(&m.rectMin) || !s->SL4(&m.rectMax) || !s->SL1(&m.activeCount))
        return 0;
    for (MessageLine& line : m.lines)
        if (!SL_Line(s, line)) return 0;
    return 1;
}

bool Valid(const MessageLineState& m) {
    i32 inUse = 0;
    for (const MessageLine& line : m.lines) {
        if (line.inUse > 1 || line.life > MESSAGE_LIFE_FULL) return false;
        if (std::memchr(line.text, 0, sizeof line.text) == nullptr) return false;
        inUse += line.inUse;
    }
    return m.activeCount <= MESSAGE_LINE_COUNT && m.activeCount == inUse;
}

}  // namespace

i32 SLMessageLineVar(SaveLoadManager* s) {
    std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
    if (!s->IsLoading()) return SL_State(s, Message_Lines);
    MessageLineState loaded = {};
    if (!SL_State(s, loaded) || !Valid(loaded)) return 0;
    Message_Lines = loaded;
    Message_Pending = {};
    Message_Age_Task = nullptr;
    // The surface shows the lines of before: render the loaded ones afresh.
    Message_Lines_Changed = 1;
    if (Message_Batch) {
        const Batch& b = *Message_Batch;
        Message_Batch->ClearAll(b.position, Pack_Point(Point_X(b.position) + b.width - 1,
                                                       Point_Y(b.position) + b.height - 1));
    }
    return 1;
}
