// The protocol engine behind DirectPlay: one connection's carrier, its
// service thread (frames in, resends, keep-alives, time-outs, enumeration
// queries), the session this machine hosts or has joined, its players and
// the queue of messages for the local players.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dplay/dplay.h"
#include "platform/dplay/dplay_carrier.h"
#include "platform/dplay/dplay_link.h"

// Messages waiting for the local players beyond this many are dropped.
constexpr u32 DP_QUEUE_LIMIT = 4096;
// Machines a host keeps links to; joins beyond are refused as full, so that
// a flood of joins from many addresses holds no more than this.
constexpr u32 DP_MAX_LINKS = 32;

// The session layer's clock: monotonic milliseconds, apart from the game's.
u32 DP_Now();

class DirectPlaySession {
  public:
    DirectPlaySession(std::unique_ptr<DPCarrier> carrier, const DPlaySettings& settings);
    ~DirectPlaySession();
    DirectPlaySession(const DirectPlaySession&) = delete;
    DirectPlaySession& operator=(const DirectPlaySession&) = delete;

    bool InSession();
    HRESULT Host(DPSESSIONDESC2* desc);
    HRESULT Join(const DPSESSIONDESC2& desc);
    HRESULT Leave();
    // The sessions of the application: a synchronous enumeration listens
    // for timeoutMs (0: the setting); an asynchronous one gives what has
    // answered lately and goes on querying until StopAsync.
    HRESULT Enumerate(const DPSESSIONDESC2& filter, u32 timeoutMs, u32 flags,
                      std::vector<DPSESSIONDESC2>* out);
    void StopAsync();
    HRESULT GetDesc(DPSESSIONDESC2* desc);
    HRESULT SetDesc(const DPSESSIONDESC2& desc);
    HRESULT CreatePlayer(DPID* id, const char* name, HANDLE event, u32 flags);
    HRESULT DestroyPlayer(DPID id);
    std::vector<DPPLAYERINFO> Players();
    HRESULT Send(DPID from, DPID to, bool guaranteed, const void* data, u32 size);
    HRESULT Receive(DPID* from, DPID* to, void* data, u32* size);

  private:
    enum class Role { None, Joining, Host, Joined, Lost };
    struct Player {
        char name[DP_NAME_SIZE];
        u32 flags;
        // The link the player is on; -1 for a player of this machine.
        i32 link;
        HANDLE event;
    };
    // A remote player as its frame carries it: the name, cut to its field,
    // then the flags.
    static Player Player_From(const u8* payload, i32 link);
    struct Found {
        DPSESSIONDESC2 desc;
        DPAddress address;
        u32 seen;
    };
    struct Message {
        DPID from;
        DPID to;
        std::vector<u8> bytes;
    };
    struct Pending {
        HANDLE event;
        bool done;
        DPID id;
    };

    void Run();
    void Handle(const DPAddress& from, DPFrame&& f);
    void Dispatch(i32 link, DPFrame&& f);
    void Timers(u32 now);
    void On_Query(const DPAddress& from, const DPFrame& f);
    void On_Join(const DPAddress& from, const DPFrame& f);
    void On_Player_Add(i32 link, const DPFrame& f);
    void On_Data(i32 link, DPFrame&& f);
    i32 Find_Link(const DPAddress& a) const;
    void Send_Plain(const DPAddress& to, DPFrame f);
    bool Send_Guaranteed(i32 link, DPFrame f);
    void Send_Desc_To_All();
    void Announce_Player(DPID id, i32 except, u8 announce);
    void Remove_Player(DPID id, i32 except);
    // The host tells every link but except (-1: none) that a player is gone.
    void Announce_Gone(DPID id, i32 except);
    void Drop_Link(i32 link);
    void Lose_Session();
    void Deliver(DPID from, DPID to, const u8* data, u32 size);
    void Deliver_System(u32 type, DPID id, const Player* p);
    void Send_Queries();
    u32 Player_Count() const;
    u32 Live_Links() const;
    void Reset_Session();

    std::unique_ptr<DPCarrier> carrier_;
    DPlaySettings settings_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    bool stop_ = false;

    Role role_ = Role::None;
    DPSESSIONDESC2 desc_;
    std::vector<std::unique_ptr<DPLink>> links_;  // null: a freed entry
    std::map<DPID, Player> players_;
    DPID nextId_ = 1;
    std::deque<Message> queue_;
    HRESULT joinResult_ = DP_OK;
    u32 joinSent_ = 0;
    u32 token_ = 0;
    std::map<u32, Pending> pending_;
    std::vector<Found> found_;
    bool listening_ = false;
    bool async_ = false;
    // A synchronous enumeration under way queries again while it listens.
    bool querying_ = false;
    u8 asyncGuid_[DP_GUID_SIZE] = {};
    u32 asyncFlags_ = 0;
    u32 lastQuery_ = 0;
    u32 lastTimers_ = 0;
};
