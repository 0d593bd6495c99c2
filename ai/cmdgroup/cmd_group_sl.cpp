// A command group in a saved game: the group's part, then its program's
// state and records. Each record is saved behind 4 bytes that loading
// skips; they are written 0 so that saves of one state are identical. A
// loaded value the program could not run on fails the load.
#include <new>

#include "ai/cmdgroup/cmd_group.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 CMD_GROUP_SL_ERROR = 886103;
constexpr u32 SAVED_RECORD_SIZE = 20;

bool Is_Zero_Or_One(i32 v) {
    return v == 0 || v == 1;
}

}  // namespace

i32 CmdGroup::SL(SaveLoadManager* s) {
    if (!Group::SL(s)) return 0;
    if (DoSL(s)) return 1;
    if (s->IsLoading()) return 0;
    Report_System_Error(CMD_GROUP_SL_ERROR, "CmdGroup::SL ERROR1");
}

i32 CmdGroup::DoSL(SaveLoadManager* s) {
    i32* const fields[] = {&current,    &recordCount,    &hold,           &reserved,
                           &reserve[0], &reserve[1],     &reserve[2],     &waitUntil,
                           &waitSlot,   &arrivalCounted, &regroupDeadline};
    if (s->IsLoading() && program) return 0;
    for (i32* f : fields)
        if (!s->SL4(f)) return 0;
    if (!s->SL1(&lockCount)) return 0;
    if (s->IsLoading()) {
        const bool sane = recordCount >= 0 &&
                          static_cast<u64>(recordCount) * SAVED_RECORD_SIZE <= s->BytesLeft() &&
                          current >= -1 && current < recordCount && Is_Zero_Or_One(hold) &&
                          (hold == 0 || current >= 0) && Is_Zero_Or_One(arrivalCounted) &&
                          waitSlot >= -1 && waitSlot <= 255 && lockCount <= count;
        if (!sane) {
            recordCount = 0;
            return 0;
        }
        program = new (std::nothrow) CmdRecord[static_cast<size_t>(recordCount)];
        if (!program) {
            recordCount = 0;
            return 0;
        }
    }
    return SL_Program(s);
}

i32 CmdGroup::SL_Program(SaveLoadManager* s) {
    for (i32 i = 0; i < recordCount; ++i) {
        CmdRecord& r = program[i];
        i32 tag = 0;
        if (!s->SL4(&tag) || !s->SL4(&r.type) || !s->SL4(&r.a) || !s->SL4(&r.b) || !s->SL4(&r.c))
            return 0;
    }
    return 1;
}
