// One participant of a game: the local player, a remote machine or a
// computer player. Each team has one; its queue holds the command lists it
// issued until their execute tick.
#pragma once

#include <memory>

#include "core/shell/game_players.h"
#include "netgame/machine/machine_queue.h"
#include "platform/types.h"

struct MakeTeamInfo;

constexpr i32 MACHINE_ADDRESS_SIZE = 16;
constexpr i32 TRANSPORT_TCPIP = 3;
constexpr i32 TRANSPORT_IPX = 4;

struct DropVote {
    u32 state;
    u32 frame;
};

class NetMachine : public Machine {
  public:
    // A machine for a new game from its team slot; registered with the game
    // information.
    explicit NetMachine(const MakeTeamInfo& slot);
    // A machine of a saved game, filled by SL; the loader registers it.
    static NetMachine* CreateForLoad(i32 number);

    i32 Number() const override { return number; }
    const char* PlayerId() const override { return ""; }
    i32 IsLocal() const override;
    i32 IsInactive() const override { return closed; }
    u32 LastFrame() const override { return frameCount; }
    u8 SuspectMask() const override { return suspectMask; }
    i32 DisplayRestoredCount() const override { return displayRestored; }
    void AddDisplayRestored() override { ++displayRestored; }
    // In order: number, player id, frame counter, closed, the reserved word,
    // the queue, the acknowledged and received sequences, the reserved byte.
    i32 SL(SaveLoadManager* s) override;

    // The datagram address for the session's transport: TCP/IP takes the
    // IPv4 address a, IPX the network number a and the six node bytes.
    void SetAddress(u32 a, const u8* node);
    // The frame counter; a torn pair is repaired from the copy.
    u32 FrameCount();
    void SetFrame(u32 frame, i32 callSite);
    // Queues one list; 1.
    i32 Enqueue(const u8* list);
    // Executes the lists due at the frame counter.
    void ProcessCommands();
    // Unpacks, checks and runs one list this machine issued (in a buffer of
    // CMD_LIST_ROOM bytes, as the queue holds it); 1.
    i32 ExecuteCommandList(const u8* list);
    // Closes the machine at frame; its lists after it never run
    // (netgame/vote/machine_drop.h).
    void Drop(u32 frame, i32 reason);

    MachineCmdQueue* Queue() { return queue.get(); }

    u32 number = 0;
    u32 playerId = 0;
    u8 address[MACHINE_ADDRESS_SIZE] = {};
    u32 frameCount = 0;
    u32 frameCopy = 0;
    i32 closed = 1;
    u32 reserved = 0;
    u32 acknowledged = 0;
    u32 received = 0;
    u32 announced = 0;
    u8 reservedByte = 0;
    u8 dropped = 0;
    u32 lastHeard = 0;
    DropVote dropVotes[9] = {};
    u8 suspectMask = 0;
    u32 suspectWeight = 0;
    u32 dropFrame = 0;
    u8 silent = 0;
    u8 proposalSent = 0;
    i32 displayRestored = 0;

  private:
    NetMachine() = default;
    std::unique_ptr<MachineCmdQueue> queue;
};

// Every machine of the game information, in its machine order.
void Machines_ProcessCommands();
// The machine of that number, or null.
NetMachine* Machine_Of(i32 number);
// Queues a list into the machine of that number unless it is open (a
// remote machine's lists arrive from it).
void Queue_Machine_Command(i32 number, const u8* list);
