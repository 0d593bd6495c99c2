/*
 * Creates a game's machines from team slots or for a saved game, and keeps each one's frame
 * counter, datagram address and command queue. A new machine registers itself with the game
 * information, where Machine_Of later finds it by number so that lists can be queued into it. The
 * counter is held twice, and both halves must change together: SetFrame treats a differing pair as
 * an error, while FrameCount repairs it.
 */
#include "netgame/machine/net_machine.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/defs/le_bytes.h"
#include "core/save/save_load_manager.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_hooks.h"
#include "platform/clock.h"
#include "world/map/team_setup.h"

namespace {

constexpr i32 FRAME_REPORT_LIMIT = 10;
constexpr u16 TCPIP_PORT = 6112;
constexpr u16 IPX_SOCKET = 4800;
constexpr u32 FRAME_JUMP_LIMIT = 500;
constexpr i32 REPORT_FRAME_COUNT = 625241;
// Shared by all machines, and set back to 0 whenever one is made from a team slot.
i32 frameReports = 0;

std::unique_ptr<MachineCmdQueue> New_Queue() {
    return std::unique_ptr<MachineCmdQueue>(new (std::nothrow) MachineCmdQueue);
}

void Send_Report(const char* text) {
    if (Machine_Hooks.sendErrorReport) Machine_Hooks.sendErrorReport(REPORT_FRAME_COUNT, text);
}

// The lists of a loaded queue must fall due in queue order, none before
// the frame given: a list left behind would stop the game when it is met.
bool Queued_In_Turn(const MachineCmdQueue& q, i32 frame) {
    // Equal ticks are allowed: from frame 100 the ticks 100, 105, 105 pass, while 105, 103 fail.
    // Void entries are passed over, as their ticks no longer matter.
    i32 last = frame;
    for (i32 i = q.readIndex; i != q.writeIndex; i = (i + 1) % MACHINE_QUEUE_ENTRIES) {
        if (Entry_Is_Void(q.entries[i])) continue;
        const i32 tick = CmdList_Tick(q.entries[i]);
        if (tick < last) return false;
        last = tick;
    }
    return true;
}

}  // namespace

NetMachine::NetMachine(const MakeTeamInfo& slot) {
    number = static_cast<u32>(slot.teamNumber);
    playerId = static_cast<u32>(slot.playerId);
    GameInfoManager* g = GetGameInfoManager();
    bool local = false;
    if (Is_Network_Game()) {
        i32 localId = Machine_Hooks.localPlayerId ? Machine_Hooks.localPlayerId() : 0;
        // In a network game only the local player and computer players are closed; the other
        // machines stay open. Without the hook the local id counts as 0.
        closed = slot.playerId == localId || slot.computer ? 1 : 0;
        local = closed && !slot.computer;
    } else {
        closed = 1;
        local = slot.local != 0;
    }
    if (local && g) g->localMachine = this;
    if (g) g->AddMachine(this);
    frameCount = number;
    frameCopy = number;
    queue = New_Queue();
    lastHeard = timeGetTime();
    frameReports = 0;
    if (Machine_Hooks.resetSession) Machine_Hooks.resetSession();
}

// The values set here only stand until SL reads the saved ones. A failed queue allocation is not
// noticed here but makes SL return 0.
NetMachine* NetMachine::CreateForLoad(i32 n) {
    auto* m = new (std::nothrow) NetMachine;
    if (!m) return nullptr;
    m->number = static_cast<u32>(n);
    m->closed = 0;
    m->frameCount = m->frameCopy = static_cast<u32>(n);
    m->queue = New_Queue();
    return m;
}

i32 NetMachine::IsLocal() const {
    GameInfoManager* g = GetGameInfoManager();
    return g && g->localMachine == this;
}

i32 NetMachine::SL(SaveLoadManager* s) {
    if (!queue) return 0;
    if (!(s->SL4(&number) && s->SL4(&playerId) && s->SL4(&frameCount) && s->SL4(&closed) &&
          s->SL4(&reserved) && queue->SL(s) && s->SL4(&acknowledged) && s->SL4(&received) &&
          s->SL1(&reservedByte)))
        return 0;
    if (s->IsLoading()) {
        // Only a closed machine's counter serves as the lower bound. An open machine's counter
        // runs ahead of the game, so its waiting lists may be due before it, and just their order
        // is checked.
        if (number >= static_cast<u32>(MAX_MACHINES) || (closed != 0 && closed != 1) ||
            !Queued_In_Turn(*queue, closed ? static_cast<i32>(frameCount) : INT32_MIN))
            return 0;
        // The copy is not saved. Left at its old value, it would make FrameCount undo the loaded
        // counter and SetFrame report an error.
        frameCopy = frameCount;
    }
    return 1;
}

void NetMachine::SetAddress(u32 a, const u8* node) {
    const i32 transport = Machine_Hooks.currentTransport ? Machine_Hooks.currentTransport() : 0;
    if (transport != TRANSPORT_TCPIP && transport != TRANSPORT_IPX) return;
    std::memset(address, 0, sizeof address);
    Poke_I32(address + 4, static_cast<i32>(a));
    if (transport == TRANSPORT_TCPIP) {
        Poke_U16(address, 2);
        // 6112 is 0x17E0, so the bytes are 0x17, then 0xE0.
        address[2] = TCPIP_PORT >> 8;  // network byte order
        address[3] = TCPIP_PORT & 0xFF;
        return;
    }
    // The IPX socket is stored low byte first, as the socket is bound, so
    // every machine agrees.
    Poke_U16(address, 6);
    std::memcpy(address + 8, node, 6);
    Poke_U16(address + 14, IPX_SOCKET);
}

// The copy wins over the counter. The repair happens on every mismatch, but after ten reports it
// is silent.
u32 NetMachine::FrameCount() {
    if (frameCount != frameCopy) {
        if (frameReports < FRAME_REPORT_LIMIT) {
            ++frameReports;
            char text[96];
            std::snprintf(text, sizeof text,
                          "Machine::FrameCount, oldFrameCount = %d, frameCount = %d\n",
                          static_cast<i32>(frameCopy), static_cast<i32>(frameCount));
            Send_Report(text);
        }
        frameCount = frameCopy;
    }
    return frameCount;
}

void NetMachine::SetFrame(u32 frame, i32 callSite) {
    if (frameCount != frameCopy)
        Report_System_Error(123149283, "UUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUU[%d,%d]",
                            static_cast<i32>(frameCopy), static_cast<i32>(frameCount));
    // Only forward jumps are limited: from frame 1000, 1499 passes and 1500 is an error. Testing
    // frame > frameCount first keeps the unsigned difference from wrapping when the counter is set
    // back.
    if (Is_Network_Game() && frame > frameCount && frame - frameCount >= FRAME_JUMP_LIMIT)
        Report_System_Error(372651, "mID(%d), curFrame(%d), SetFrame(%d), I(%d)\n",
                            static_cast<i32>(number), static_cast<i32>(frameCount),
                            static_cast<i32>(frame), callSite);
    frameCount = frame;
    frameCopy = frame;
}

i32 NetMachine::Enqueue(const u8* list) {
    if (!queue)
        Report_System_Error(3716161, "CmdQ Internal, Error..., machineID(%d)\n",
                            static_cast<i32>(number));
    queue->Enqueue(list);
    return 1;
}

NetMachine* Machine_Of(i32 n) {
    GameInfoManager* g = GetGameInfoManager();
    if (!g) return nullptr;
    for (Machine* m : g->machines)
        if (m && m->Number() == n) return dynamic_cast<NetMachine*>(m);
    return nullptr;
}

void Queue_Machine_Command(i32 n, const u8* list) {
    // The lock covers the lookup as well as the queueing, and the queue's own Enqueue takes it
    // again, which the recursive mutex allows. A number without a machine drops the list silently.
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    if (NetMachine* m = Machine_Of(n)) m->Enqueue(list);
}
