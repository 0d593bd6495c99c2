// The one request buffer and the one answer buffer the requests share on
// the main thread, and the send-and-wait steps they all take. Internal to
// the requests.
#pragma once

#include "online/protocol/lobby_message.h"
#include "platform/types.h"

extern u8 Online_Request_Buffer[LOBBY_SLOT_SIZE];
extern u8 Online_Answer_Buffer[LOBBY_SLOT_SIZE];

// The answer's total length from its own header, at most the buffer.
i32 Online_AnswerLength();
// Sends the first length bytes of the request buffer: 1 when all went.
i32 Online_SendBuilt(i32 length);
// Drains the general queue, sends, waits for the type (0: any) into the
// answer buffer: 1 when it came.
i32 Online_Ask(i32 length, i32 answerType, i32 seconds);
// Sends and takes the next message of the list-reply queue: 1 when it came.
i32 Online_AskListReply(i32 length);
// The seconds the next answer wait may take under a limit of limitMs begun
// at start (platform clock): ONLINE_ANSWER_WAIT_S, or what is left of the
// limit rounded up; 0 once the limit has run out.
i32 Online_WaitWithin(u32 start, u32 limitMs);
