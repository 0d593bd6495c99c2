// What the lobby client's receive thread hands to the lobby's screens: chat
// lines and notice changes wait here until the main thread's board step
// takes them, so that only the main thread changes a board, and only
// between two of its draws. Fixed storage: the newest chat lines, as many as
// the chat box keeps, and the latest change of each notice slot.
#pragma once

#include "platform/types.h"

// Receive thread: a chat line as it came (kind, text, sender's user id).
void Lobby_Inbox_Chat(i32 kind, const char* text, const char* sender);
// Receive thread: a notice slot's text set, or the slot emptied.
void Lobby_Inbox_Notice_Set(i32 slot, const char* text);
void Lobby_Inbox_Notice_Remove(i32 slot);

// Main thread, at each step of a board that shows the lobby's chat or
// notices: applies the notice changes, then shows the chat lines
// (FormatChatLine), in order of arrival.
void Lobby_Inbox_Take();
// Drops the chat lines waiting: none that came while no chat box showed
// them is shown by the next one.
void Lobby_Inbox_Drop_Lines();
// Drops the notice changes waiting, when the notices are emptied.
void Lobby_Inbox_Drop_Notices();
// The chat lines and notice changes waiting.
i32 Lobby_Inbox_Waiting();
