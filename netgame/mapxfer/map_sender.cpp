/*
 * Sends map files to players from one background thread, so that the caller of MapXfer_SendFile
 * only queues a block and returns. Serve_Queue takes the blocks in order and hands each to
 * MapXfer_SenderThread, which sends the file in chunks and writes progress to the room chat. The
 * thread ends when the queue is empty, and the next request starts a new one. Queue_Lock guards
 * the queue and the running state and is not held during a transfer; Map_Transfer_Lock is held for
 * one chunk at a time.
 */
#include "netgame/mapxfer/map_sender.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "core/defs/le_bytes.h"
#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "netgame/mapxfer/map_receive.h"
#include "netgame/mapxfer/map_xfer_lock.h"
#include "netgame/message/net_message.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"
#include "platform/clock.h"

namespace {

// Chat_Line passes these straight to snprintf: the progress formats take a name and a number, the
// done formats a name only.
constexpr char PROGRESS_KOREAN[] = "[%s] 맵 파일 %d%%다운로드 중";
constexpr char PROGRESS_TEXT[] = "[%s] map file downloading %d%%";
constexpr char DONE_KOREAN[] = "[%s] 맵 파일 다운로드 완료";
constexpr char DONE_TEXT[] = "[%s] map file download";
// The progress sum grows by this for every whole chunk: 100 x its bytes.
constexpr u32 PROGRESS_PER_CHUNK = 100u * MAPXFER_CHUNK_MAX;
constexpr i32 CHAT_LINE_SIZE = 128;

// The queue's own lock: requests arrive on the receive thread, which must
// not wait for a transfer.
std::mutex Queue_Lock;
std::condition_variable Queue_Changed;
// Holds the blocks not yet started and owns them until Serve_Queue pops them or
// MapXfer_Stop_Senders frees them.
std::deque<MapSendBlock*> Queue;
// The player whose transfer runs (0: none) and whether the sender lives.
i32 Running_Player = 0;
// Changed under Queue_Lock only; false means the thread will take no further block, though it may
// still need joining.
bool Sender_Alive = false;
std::thread Sender;
// Atomic because the transfer reads it before each chunk without Queue_Lock.
std::atomic<bool> Stop_Sending{false};

// The program's end does not wait for a transfer (the sender's thread would
// otherwise end the process from its destructor).
void Let_Sender_Go() {
    std::lock_guard<std::mutex> lock(Queue_Lock);
    if (Sender.joinable()) Sender.detach();
}

// The caller must hold Queue_Lock. A running transfer has left the queue already and is not found
// here.
bool Is_Waiting(i32 playerId) {
    for (const MapSendBlock* b : Queue)
        if (b->playerId == playerId) return true;
    return false;
}

// Returns a copy made under the lock, since the row may be freed afterwards; a player without a
// row is shown by the id's digits.
std::string Player_Name(i32 playerId) {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    const char* name = Find_Net_Player_Name(playerId);
    return name ? std::string(name) : std::to_string(playerId);
}

// A line to every machine's room chat and to this one's.
void Chat_Line(const char* korean, const char* text, i32 playerId, const i32* percent) {
    const std::string name = Player_Name(playerId);
    const char* format = Get_Code_Page() == CODE_PAGE_KOREAN ? korean : text;
    char line[CHAT_LINE_SIZE];
    if (percent)
        std::snprintf(line, sizeof line, format, name.c_str(), *percent);
    else
        std::snprintf(line, sizeof line, format, name.c_str());
    Send_Room_Chat(0, line);
    Add_Room_Chat_Text(line, 1);
}

// A player who left the session holds no row of the room any more (the
// transports report the departure, and the row is freed).
bool Player_Gone(i32 playerId) {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    return Find_Net_Player_Name(playerId) == nullptr;
}

bool Send_Chunk(i32 playerId, FileHandle file, u32 offset, u32 n, u32 total) {
    u8 payload[MAPXFER_CHUNK_HEAD + MAPXFER_CHUNK_MAX];
    std::lock_guard<std::recursive_mutex> lock(Map_Transfer_Lock);
    // Seeks before each read, so a chunk depends on its offset alone and not on where the last
    // read stopped.
    if (Seek_File(file, static_cast<i32>(offset), 0) != static_cast<i32>(offset) ||
        Read_File_Any(file, payload + MAPXFER_CHUNK_HEAD, n) != static_cast<i32>(n))
        return false;
    // The first word is the chunk's end, not its start: the last chunk of a 2500-byte file carries
    // 2500, 2500 and 452, and the receiver finds the start 2048 by subtraction.
    Poke_I32(payload, static_cast<i32>(offset + n));
    Poke_I32(payload + 4, static_cast<i32>(total));
    Poke_I32(payload + 8, static_cast<i32>(n));
    u8 message[NET_MESSAGE_SIZE];
    const i32 length = Make_Netdata(NETMSG_MAP_DATA, payload, message);
    return NetSendGuaranteed(Net_Local_Player.playerId, playerId, message, length) != 0;
}

void Finish_Running() {
    std::lock_guard<std::mutex> lock(Queue_Lock);
    Running_Player = 0;
}

void Serve_Queue() {
    for (;;) {
        MapSendBlock* block = nullptr;
        {
            std::unique_lock<std::mutex> lock(Queue_Lock);
            // The test and the cleared flag share one hold of the lock, so a request is either
            // seen here or finds Sender_Alive false and starts a new thread.
            if (Queue.empty() || Stop_Sending) {
                Sender_Alive = false;
                return;
            }
            block = Queue.front();
            Queue.pop_front();
            // Set in the same hold as the pop, so MapXfer_Pending_Count does not miss the request
            // in between.
            Running_Player = block->playerId;
        }
        MapXfer_SenderThread(block);
        Finish_Running();
    }
}

}  // namespace

void Send_Map_To_Player(i32 playerId) {
    char name[MAP_SEND_NAME_SIZE];
    {
        std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
        std::snprintf(name, sizeof name, "%s", Get_Net_Map_Name());
    }
    MapXfer_SendFile(playerId, name);
}

i32 MapXfer_SendFile(i32 playerId, const char* mapFile) {
    std::lock_guard<std::mutex> lock(Queue_Lock);
    // One waiting transfer per player: a running one may be asked again
    // (the player's copy went wrong), a waiting one not.
    if (Is_Waiting(playerId)) return 1;
    auto* block = static_cast<MapSendBlock*>(New_Mem(sizeof(MapSendBlock)));
    if (!block) return 0;
    block->playerId = playerId;
    std::snprintf(block->name, sizeof block->name, "%s", mapFile ? mapFile : "");
    Queue.push_back(block);
    // A flag left over from MapXfer_Stop_Senders would make the new thread return with this block
    // still queued.
    Stop_Sending = false;
    if (!Sender_Alive) {
        static const bool atExit = std::atexit(Let_Sender_Go) == 0;
        (void)atExit;
        // A finished thread stays joinable, and assigning over a joinable std::thread ends the
        // process. The wait is short even under Queue_Lock, as the old thread has already done its
        // last work with it.
        if (Sender.joinable()) Sender.join();
        Sender_Alive = true;
        Sender = std::thread(Serve_Queue);
    }
    return 1;
}

i32 MapXfer_SenderThread(MapSendBlock* block) {
    const i32 playerId = block->playerId;
    const FileHandle file = Open_File(block->name, "MAP");
    const i32 size = file >= 0 ? File_Length(file) : -1;
    // The block is freed here on success and failure alike, so the player id is copied out first
    // and the name is not used again.
    Free_Mem(block);
    if (size <= 0) {
        if (file >= 0) Close_File(file);
        return 0;
    }
    const u32 total = static_cast<u32>(size);
    u32 offset = 0;
    u32 progress = 0;
    i32 shown = 0;
    // Strictly greater, so that the final send below always has 1 to 1024 bytes: 2048 bytes go as
    // one chunk here and one there.
    while (total - offset > static_cast<u32>(MAPXFER_CHUNK_MAX)) {
        if (Stop_Sending || Player_Gone(playerId) ||
            !Send_Chunk(playerId, file, offset, MAPXFER_CHUNK_MAX, total)) {
            Close_File(file);
            return 0;
        }
        offset += MAPXFER_CHUNK_MAX;
        Sleep(MAPXFER_CHUNK_PAUSE_MS);
        progress += PROGRESS_PER_CHUNK;
        // The sum is 100 times the bytes sent. For 7000 bytes the chunks give 14, 29, 43 percent
        // and so on, and each passes the last shown value by at least 10, so each gets a line. At
        // the 16 MiB a guest accepts, the sum still fits 32 bits.
        const i32 percent = static_cast<i32>(progress / total);
        if (percent >= shown + MAPXFER_PROGRESS_STEP) {
            Chat_Line(PROGRESS_KOREAN, PROGRESS_TEXT, playerId, &percent);
            shown = percent;
        }
    }
    if (Stop_Sending || Player_Gone(playerId) ||
        !Send_Chunk(playerId, file, offset, total - offset, total)) {
        Close_File(file);
        return 0;
    }
    Sleep(MAPXFER_CHUNK_PAUSE_MS);
    Close_File(file);
    // Tells that the last chunk was handed to the network, not that the player's copy passed its
    // checksum.
    Chat_Line(DONE_KOREAN, DONE_TEXT, playerId, nullptr);
    return 1;
}

i32 MapXfer_Pending_Count() {
    std::lock_guard<std::mutex> lock(Queue_Lock);
    return static_cast<i32>(Queue.size()) + (Running_Player != 0 ? 1 : 0);
}

void MapXfer_Stop_Senders() {
    {
        std::lock_guard<std::mutex> lock(Queue_Lock);
        Stop_Sending = true;
        for (MapSendBlock* b : Queue) Free_Mem(b);
        Queue.clear();
    }
    // Joined without Queue_Lock, which the thread needs to finish. The caller must not hold
    // Net_Setup_Lock or Map_Transfer_Lock either, as a running transfer takes both.
    if (Sender.joinable()) Sender.join();
    std::lock_guard<std::mutex> lock(Queue_Lock);
    Sender_Alive = false;
    Running_Player = 0;
}
