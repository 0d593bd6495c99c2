#include "online/client/lobby_state.h"
#include "platform/clock.h"

namespace {

// Pops from the queue until a message of the type (0: any) arrives, for at
// most ms on the platform clock; others are discarded. Between looks the
// thread yields a millisecond (on a driven clock that advances it).
i32 Wait_On(ReplyQueue& queue, u8* buffer, i32 type, u32 ms) {
    const u32 start = timeGetTime();
    for (;;) {
        while (queue.Pop(buffer))
            if (type == 0 || Lobby_MessageType(buffer) == type) return 1;
        if (timeGetTime() - start >= ms) return 0;
        Sleep(1);
    }
}

}  // namespace

i32 Lobby_WaitMessage(u8* buffer, i32 type, i32 seconds) {
    return Wait_On(Lobby_Client.generalQueue, buffer, type,
                   seconds > 0 ? static_cast<u32>(seconds) * 1000u : 0u);
}

i32 Lobby_WaitReply(u8* buffer) {
    return Wait_On(Lobby_Client.listReplyQueue, buffer, 0, LOBBY_REPLY_WAIT_MS);
}

void Lobby_DrainMessages() {
    u8 buffer[LOBBY_SLOT_SIZE];
    for (i32 i = 0; i < LOBBY_DRAIN_LIMIT && Lobby_Client.generalQueue.Pop(buffer); ++i) {
    }
}
