/*
 * Runs one machine's side of a multiplayer session, as host or as joined machine. A service thread
 * receives frames, passes them through Handle and Dispatch, and runs the timers, while the public
 * calls work from other threads on the same state under one mutex. The helpers lock nothing
 * themselves and expect that mutex to be held. The host is the hub: it hands out player ids,
 * relays data between machines and announces changes, and a joined machine has the host as link 0.
 * Join needs a session found by an earlier Enumerate, and Send needs a local player from
 * CreatePlayer. Incoming messages wait in one queue until Receive takes them.
 */
#include "platform/dplay/dplay_session.h"

#include <chrono>
#include <cstring>
#include <random>

namespace {

void Copy_Player_Name(char* out, const char* in, size_t size) {
    // The whole field is cleared because Player_Payload later copies all of it, not just the text.
    // A null name gives an empty one, and size must be at least 1 to leave room for the
    // terminator.
    std::memset(out, 0, size);
    if (in) std::strncpy(out, in, size - 1);
}

// What a record may show outside the host: never its password.
std::vector<u8> Desc_Payload(const DPSESSIONDESC2& d, size_t lead) {
    // The lead bytes stay zero in front of the record. A join answer uses a lead of 4, which the
    // receiver reads as result 0, with the record at offset 4; session answers and description
    // updates use no lead.
    std::vector<u8> out(lead + DP_DESC_SIZE, 0);
    DPSESSIONDESC2 shown = d;
    std::memset(shown.password, 0, sizeof shown.password);
    DPDesc_Write(shown, out.data() + lead);
    return out;
}

// Lays out the id, the name field and the flags, then zeros up to size. The name must point to a
// full DP_NAME_SIZE field, since that many bytes are copied whatever its text length. A player
// request uses 30 bytes and puts its token where the id goes; a player notice uses 31, the last
// byte being the announce mark.
std::vector<u8> Player_Payload(DPID id, const char* name, u32 flags, size_t size) {
    std::vector<u8> out(size, 0);
    DP_Put32(out.data(), static_cast<u32>(id));
    std::memcpy(out.data() + 4, name, DP_NAME_SIZE);
    out[4 + DP_NAME_SIZE - 1] = 0;
    DP_Put32(out.data() + 4 + DP_NAME_SIZE, flags);
    return out;
}

// A maximum of 0 means no limit. With a maximum of 8, a session of 7 players is available and one
// of 8 is not.
bool Session_Available(const DPSESSIONDESC2& d) {
    if (d.dwFlags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED)) return false;
    return d.dwMaxPlayers == 0 || d.dwCurrentPlayers < d.dwMaxPlayers;
}

}  // namespace

u32 DP_Now() {
    using namespace std::chrono;
    // The cut to 32 bits wraps after about 49.7 days, so times must be compared by unsigned
    // subtraction and not by order.
    return static_cast<u32>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

DirectPlaySession::DirectPlaySession(std::unique_ptr<DPCarrier> carrier,
                                     const DPlaySettings& settings)
    : carrier_(std::move(carrier)), settings_(settings) {
    // The thread starts in the body, not in the initialiser list, because thread_ is declared
    // before stop_, role_ and the other fields Run reads; they must be initialised first.
    thread_ = std::thread([this] { Run(); });
}

DirectPlaySession::~DirectPlaySession() {
    // Leave takes the mutex itself, and the mutex is not recursive, so this comes before the lock
    // below. The service thread must be joined before the members go, since it uses the carrier
    // and the session state until it sees stop_.
    Leave();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void DirectPlaySession::Run() {
    std::vector<u8> bytes;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
        }
        DPAddress from;
        // Received outside the mutex, so that the public calls are not held up meanwhile. The
        // carrier's Send can therefore run on another thread during this call.
        const bool got = carrier_->Receive(&from, &bytes, 5);
        std::lock_guard<std::mutex> lock(mutex_);
        DPFrame f;
        // The handlers read payloads at fixed offsets without looking at their length, so only
        // frames that DPFrame_Read accepts may go on to Handle.
        if (got && DPFrame_Read(bytes.data(), static_cast<u32>(bytes.size()), &f))
            Handle(from, std::move(f));
        const u32 now = DP_Now();
        // Busy traffic does not run the timers more often than every 5 ms. The subtraction holds
        // across a clock wrap: from 0xFFFFFFFE to 3 it gives 5.
        if (now - lastTimers_ >= 5) {
            lastTimers_ = now;
            Timers(now);
        }
    }
}

// ---- frames arriving ----

void DirectPlaySession::Handle(const DPAddress& from, DPFrame&& f) {
    // Queries, session answers and joins may come from machines without a link, so they are
    // handled before the link lookup. Every other kind needs one, apart from a join refusal.
    switch (f.kind) {
        case DPF_QUERY:
            On_Query(from, f);
            return;
        case DPF_SESSION:
            if (listening_) {
                DPSESSIONDESC2 d;
                DPDesc_Read(f.payload.data(), &d);
                // The instance id identifies a session, so a repeated answer refreshes the entry's
                // description, address and time instead of adding a second one.
                for (Found& s : found_)
                    if (std::memcmp(s.desc.guidInstance, d.guidInstance, DP_GUID_SIZE) == 0) {
                        s = Found{d, from, DP_Now()};
                        return;
                    }
                found_.push_back(Found{d, from, DP_Now()});
            }
            return;
        case DPF_JOIN:
            On_Join(from, f);
            return;
        default:
            break;
    }
    const i32 link = Find_Link(from);
    if (link < 0) {
        // A refusal comes plain, before there is anything to acknowledge.
        if (f.kind == DPF_JOIN_ANSWER && role_ == Role::Joining && f.sequence == 0) {
            const i32 result = static_cast<i32>(DP_Get32(f.payload.data()));
            joinResult_ = result != 0 ? result : DPERR_GENERIC;
            changed_.notify_all();
        }
        return;
    }
    DPLink& l = *links_[link];
    l.lastHeard = DP_Now();
    // Sequence 0 marks a plain frame. It is dispatched at once and not acknowledged, which also
    // keeps acknowledgements from being acknowledged in turn.
    if (f.sequence == 0) {
        if (f.kind == DPF_JOIN_ANSWER && role_ == Role::Joining) {
            // An acceptance comes only as a guaranteed frame through Dispatch, so a plain answer
            // never counts as success, and a result of 0 here becomes a generic error.
            const i32 result = static_cast<i32>(DP_Get32(f.payload.data()));
            joinResult_ = result != 0 ? result : DPERR_GENERIC;
            changed_.notify_all();
            return;
        }
        Dispatch(link, std::move(f));
        return;
    }
    std::vector<DPFrame> ready;
    // Accept may release no frame or several. The acknowledgement goes out either way, so a sender
    // that missed the last one hears again, and it goes before the dispatching, which may destroy
    // the link l refers to.
    l.Accept(std::move(f), &ready);
    DPFrame ack;
    ack.kind = DPF_ACK;
    ack.payload.resize(4);
    DP_Put32(ack.payload.data(), l.Received());
    Send_Plain(l.address, ack);
    for (DPFrame& r : ready) {
        // The link may have gone while handling the frames before.
        if (static_cast<size_t>(link) >= links_.size() || !links_[link]) return;
        Dispatch(link, std::move(r));
    }
}

void DirectPlaySession::Dispatch(i32 link, DPFrame&& f) {
    const u8* p = f.payload.data();
    switch (f.kind) {
        case DPF_JOIN_ANSWER:
            if (role_ != Role::Joining) return;
            // The first 4 bytes hold the result, so the description starts after them. Becoming
            // Joined here is what lets the player notices that follow take effect, as they are
            // ignored in any other role.
            DPDesc_Read(p + 4, &desc_);
            role_ = Role::Joined;
            joinResult_ = DP_OK;
            changed_.notify_all();
            return;
        case DPF_PLAYER_ADD:
            if (role_ == Role::Host) On_Player_Add(link, f);
            return;
        case DPF_PLAYER_ID: {
            if (role_ != Role::Joined) return;
            // The token matches the answer to the CreatePlayer call waiting for it. If that call
            // has given up, its entry is gone and the answer is ignored.
            auto it = pending_.find(DP_Get32(p));
            if (it == pending_.end()) return;
            it->second.done = true;
            it->second.id = static_cast<DPID>(DP_Get32(p + 4));
            changed_.notify_all();
            return;
        }
        case DPF_PLAYER_NEW: {
            if (role_ != Role::Joined) return;
            const DPID id = static_cast<DPID>(DP_Get32(p));
            if (id == 0 || players_.count(id)) return;
            const Player pl = Player_From(p, link);
            players_[id] = pl;
            // The mark is 0 for players who were there before this machine joined, so they are
            // listed without a message, and 1 for players created later.
            if (p[30]) Deliver_System(DPSYS_CREATEPLAYERORGROUP, id, &pl);
            return;
        }
        case DPF_PLAYER_DROP: {
            if (role_ != Role::Host) return;
            const DPID id = static_cast<DPID>(DP_Get32(p));
            auto it = players_.find(id);
            // A machine may only take away its own players.
            if (it == players_.end() || it->second.link != link) return;
            // The owner is left out of the notice because its DestroyPlayer has already removed
            // the player there.
            Remove_Player(id, link);
            return;
        }
        case DPF_PLAYER_GONE: {
            if (role_ != Role::Joined) return;
            const DPID id = static_cast<DPID>(DP_Get32(p));
            auto it = players_.find(id);
            // A player of this machine is not removed on the host's notice; only its remote
            // players are.
            if (it == players_.end() || it->second.link < 0) return;
            Remove_Player(id, -1);
            return;
        }
        case DPF_DATA:
            On_Data(link, std::move(f));
            return;
        case DPF_ACK:
            links_[link]->OnAck(DP_Get32(p));
            return;
        case DPF_DESC:
            if (role_ == Role::Joined) DPDesc_Read(p, &desc_);
            return;
        case DPF_BYE:
            if (role_ == Role::Host)
                Drop_Link(link);
            else if (role_ == Role::Joined)
                Lose_Session();
            return;
        default:
            return;
    }
}

void DirectPlaySession::On_Query(const DPAddress& from, const DPFrame& f) {
    if (role_ != Role::Host) return;
    if (std::memcmp(f.payload.data(), desc_.guidApplication, DP_GUID_SIZE) != 0) return;
    const u32 flags = DP_Get32(f.payload.data() + DP_GUID_SIZE);
    if ((flags & DPENUMSESSIONS_AVAILABLE) && !Session_Available(desc_)) return;
    // A session with a password stays hidden unless the query asks for such sessions too.
    if (desc_.password[0] && !(flags & DPENUMSESSIONS_PASSWORDREQUIRED)) return;
    DPFrame answer;
    answer.kind = DPF_SESSION;
    answer.payload = Desc_Payload(desc_, 0);
    Send_Plain(from, answer);
}

void DirectPlaySession::On_Join(const DPAddress& from, const DPFrame& f) {
    // A joining machine repeats its request until it is answered. Once it has a link, repeats are
    // ignored, since the guaranteed answer is resent by the link itself; a second link would split
    // the machine in two.
    if (role_ != Role::Host || Find_Link(from) >= 0) return;
    HRESULT result = DP_OK;
    char password[DP_PASSWORD_SIZE];
    // The password is copied out and terminated because strcmp below needs an end within the
    // field.
    std::memcpy(password, f.payload.data() + DP_GUID_SIZE, DP_PASSWORD_SIZE);
    password[DP_PASSWORD_SIZE - 1] = 0;
    // The first failing check decides the result, so a wrong password for a full session is
    // reported as full. The player limit refuses the machine even though joining alone creates no
    // player.
    if (std::memcmp(f.payload.data(), desc_.guidInstance, DP_GUID_SIZE) != 0)
        result = DPERR_NOSESSIONS;
    else if (desc_.dwFlags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED))
        result = DPERR_JOINDISABLED;
    else if (desc_.dwMaxPlayers != 0 && Player_Count() >= desc_.dwMaxPlayers)
        result = DPERR_SESSIONFULL;
    else if (Live_Links() >= DP_MAX_LINKS)
        result = DPERR_SESSIONFULL;
    else if (std::strcmp(password, desc_.password) != 0)
        result = DPERR_INVALIDPASSWORD;
    if (result != DP_OK) {
        // A refusal tells only its result.
        DPFrame refusal;
        refusal.kind = DPF_JOIN_ANSWER;
        refusal.payload.assign(4 + DP_DESC_SIZE, 0);
        DP_Put32(refusal.payload.data(), static_cast<u32>(result));
        Send_Plain(from, refusal);
        return;
    }
    i32 link = -1;
    // Players hold their link as an index, so entries are never shifted; a freed one is reused
    // instead. The last free entry wins: with entries 1 and 3 of four free, the new link is 3.
    // Drop_Link has already removed the former machine's players, so the new one inherits none.
    for (size_t i = 0; i < links_.size(); ++i)
        if (!links_[i]) link = static_cast<i32>(i);
    auto made = std::make_unique<DPLink>(from, DP_Now());
    if (link < 0) {
        link = static_cast<i32>(links_.size());
        links_.push_back(std::move(made));
    } else {
        links_[link] = std::move(made);
    }
    DPFrame answer;
    answer.kind = DPF_JOIN_ANSWER;
    answer.payload = Desc_Payload(desc_, 4);
    // The acceptance must be sent before the player list, because the other side ignores player
    // notices until it is Joined.
    Send_Guaranteed(link, answer);
    for (const auto& [id, p] : players_) {
        DPFrame known;
        known.kind = DPF_PLAYER_NEW;
        known.payload = Player_Payload(id, p.name, p.flags, 31);
        Send_Guaranteed(link, known);
    }
}

void DirectPlaySession::On_Player_Add(i32 link, const DPFrame& f) {
    const u8* p = f.payload.data();
    DPFrame answer;
    answer.kind = DPF_PLAYER_ID;
    answer.payload.assign(8, 0);
    // The token is echoed in the first 4 bytes and the id follows. An id left at 0 tells the
    // requester it was refused.
    std::memcpy(answer.payload.data(), p, 4);
    const bool room = desc_.dwMaxPlayers == 0 || Player_Count() < desc_.dwMaxPlayers;
    if (!room || (desc_.dwFlags & DPSESSION_NEWPLAYERSDISABLED)) {
        Send_Guaranteed(link, answer);
        return;
    }
    const DPID id = nextId_++;
    const Player pl = Player_From(p, link);
    players_[id] = pl;
    DP_Put32(answer.payload.data() + 4, static_cast<u32>(id));
    Send_Guaranteed(link, answer);
    // The owner is left out because it learns of its player from the answer just sent. The player
    // is already in players_, which the announcement and the count in the description both read.
    Announce_Player(id, link, 1);
    Deliver_System(DPSYS_CREATEPLAYERORGROUP, id, &pl);
    Send_Desc_To_All();
}

void DirectPlaySession::On_Data(i32 link, DPFrame&& f) {
    // Must be read before the sequence is cleared below, since it decides how the host passes the
    // frame on.
    const bool guaranteed = f.sequence != 0;
    if (role_ == Role::Joined) {
        if (f.to == 0) {
            for (const auto& [id, p] : players_)
                if (p.link < 0) Deliver(f.from, id, f.payload.data(), f.payload.size());
        } else {
            auto it = players_.find(f.to);
            if (it != players_.end() && it->second.link < 0)
                Deliver(f.from, f.to, f.payload.data(), f.payload.size());
        }
        return;
    }
    if (role_ != Role::Host) return;
    // A machine sends only as its own players.
    auto sender = players_.find(f.from);
    if (sender == players_.end() || sender->second.link != link) return;
    // The number belonged to the sender's link. Cleared here, the frame gets a new one from each
    // link it is relayed over.
    f.flags = 0;
    f.sequence = 0;
    if (f.to == 0) {
        for (const auto& [id, p] : players_)
            if (p.link < 0) Deliver(f.from, id, f.payload.data(), f.payload.size());
        for (size_t i = 0; i < links_.size(); ++i) {
            // The sender's machine is skipped because its Send has already delivered to its own
            // other players.
            if (!links_[i] || static_cast<i32>(i) == link) continue;
            if (guaranteed)
                Send_Guaranteed(static_cast<i32>(i), f);
            else
                Send_Plain(links_[i]->address, f);
        }
        return;
    }
    auto target = players_.find(f.to);
    if (target == players_.end()) return;
    if (target->second.link < 0) {
        Deliver(f.from, f.to, f.payload.data(), f.payload.size());
    } else if (guaranteed) {
        Send_Guaranteed(target->second.link, f);
    } else {
        Send_Plain(links_[target->second.link]->address, f);
    }
}

// ---- timers ----

void DirectPlaySession::Timers(u32 now) {
    if (carrier_->Broken() && (role_ == Role::Joined || role_ == Role::Host)) {
        // Losing the session clears the links, so the loop below only has work on a host, which
        // stays host but loses its remote players.
        if (role_ == Role::Joined) Lose_Session();
        for (size_t i = 0; i < links_.size(); ++i)
            if (links_[i]) Drop_Link(static_cast<i32>(i));
    }
    // The join request is plain, so this timer does the repeating until an answer comes or Join
    // stops waiting. It reads the instance id and password that Join left in desc_.
    if (role_ == Role::Joining && now - joinSent_ >= settings_.resendMs) {
        joinSent_ = now;
        DPFrame join;
        join.kind = DPF_JOIN;
        join.payload.assign(26, 0);
        std::memcpy(join.payload.data(), desc_.guidInstance, DP_GUID_SIZE);
        std::memcpy(join.payload.data() + DP_GUID_SIZE, desc_.password, DP_PASSWORD_SIZE);
        if (!links_.empty() && links_[0]) Send_Plain(links_[0]->address, join);
    }
    for (size_t i = 0; i < links_.size(); ++i) {
        if (!links_[i]) continue;
        DPLink& l = *links_[i];
        // A machine still joining is not timed out here, as Join has its own limit. Both branches
        // destroy the link, so l must not be used afterwards; the continue sees to that.
        if (role_ != Role::Joining && now - l.lastHeard >= settings_.timeoutMs) {
            if (role_ == Role::Host)
                Drop_Link(static_cast<i32>(i));
            else
                Lose_Session();
            continue;
        }
        // A resend counts as traffic, so it also puts off the keep-alive below.
        l.Resend(now, settings_.resendMs, [&](const std::vector<u8>& b) {
            carrier_->Send(l.address, b);
            l.lastSent = now;
        });
        // This keeps the other side's lastHeard fresh on an idle link, so the interval has to be
        // shorter than the time-out used there.
        if (role_ != Role::Joining && now - l.lastSent >= settings_.keepAliveMs) {
            DPFrame alive;
            alive.kind = DPF_KEEPALIVE;
            Send_Plain(l.address, alive);
        }
    }
    if ((async_ || querying_) && now - lastQuery_ >= settings_.enumRepeatMs) Send_Queries();
}

// ---- sending ----

i32 DirectPlaySession::Find_Link(const DPAddress& a) const {
    for (size_t i = 0; i < links_.size(); ++i)
        if (links_[i] && links_[i]->address == a) return static_cast<i32>(i);
    return -1;
}

// Takes the frame by value, so the caller's copy keeps its flags and sequence. The address need
// not belong to a link; if it does, the send counts towards that link's keep-alive.
void DirectPlaySession::Send_Plain(const DPAddress& to, DPFrame f) {
    f.flags &= static_cast<u8>(~DP_FLAG_GUARANTEED);
    f.sequence = 0;
    const std::vector<u8> bytes = DPFrame_Write(f);
    if (bytes.empty()) return;
    carrier_->Send(to, bytes);
    const i32 link = Find_Link(to);
    if (link >= 0) links_[link]->lastSent = DP_Now();
}

// The link must be live. Every call stamps its own copy of the frame, so one frame can be sent
// over several links. False means Stamp produced nothing to send.
bool DirectPlaySession::Send_Guaranteed(i32 link, DPFrame f) {
    DPLink& l = *links_[link];
    const u32 now = DP_Now();
    const std::vector<u8> bytes = l.Stamp(f, now);
    if (bytes.empty()) return false;
    carrier_->Send(l.address, bytes);
    l.lastSent = now;
    return true;
}

void DirectPlaySession::Send_Desc_To_All() {
    if (role_ != Role::Host) return;
    // Refreshed even when no link is open, because On_Query judges availability by this stored
    // count. Each change to the host's players therefore has to end here.
    desc_.dwCurrentPlayers = Player_Count();
    DPFrame d;
    d.kind = DPF_DESC;
    d.payload = Desc_Payload(desc_, 0);
    for (size_t i = 0; i < links_.size(); ++i)
        if (links_[i]) Send_Guaranteed(static_cast<i32>(i), d);
}

void DirectPlaySession::Announce_Player(DPID id, i32 except, u8 announce) {
    // The id must already be in players_, since the lookup would otherwise insert an empty player.
    const Player& p = players_[id];
    DPFrame f;
    f.kind = DPF_PLAYER_NEW;
    f.payload = Player_Payload(id, p.name, p.flags, 31);
    f.payload[30] = announce;
    for (size_t i = 0; i < links_.size(); ++i)
        if (links_[i] && static_cast<i32>(i) != except) Send_Guaranteed(static_cast<i32>(i), f);
}

DirectPlaySession::Player DirectPlaySession::Player_From(const u8* p, i32 link) {
    Player pl{};
    std::memcpy(pl.name, p + 4, DP_NAME_SIZE);
    pl.name[DP_NAME_SIZE - 1] = 0;
    pl.flags = DP_Get32(p + 4 + DP_NAME_SIZE);
    pl.link = link;
    return pl;
}

void DirectPlaySession::Announce_Gone(DPID id, i32 except) {
    DPFrame gone;
    gone.kind = DPF_PLAYER_GONE;
    gone.payload.assign(4, 0);
    DP_Put32(gone.payload.data(), static_cast<u32>(id));
    for (size_t i = 0; i < links_.size(); ++i)
        if (links_[i] && static_cast<i32>(i) != except) Send_Guaranteed(static_cast<i32>(i), gone);
    Send_Desc_To_All();
}

void DirectPlaySession::Remove_Player(DPID id, i32 except) {
    auto it = players_.find(id);
    if (it == players_.end()) return;
    // Copied because the system message still needs the name and flags after the erase. The erase
    // comes first so that the count announced with the departure no longer includes this player.
    const Player p = it->second;
    players_.erase(it);
    if (role_ == Role::Host) Announce_Gone(id, except);
    if (p.link >= 0) Deliver_System(DPSYS_DESTROYPLAYERORGROUP, id, &p);
}

void DirectPlaySession::Drop_Link(i32 link) {
    // The ids are gathered first because Remove_Player erases from the map being walked. The link
    // is freed before the removals, so the departure notices no longer go to it.
    std::vector<DPID> gone;
    for (const auto& [id, p] : players_)
        if (p.link == link) gone.push_back(id);
    links_[link].reset();
    for (DPID id : gone) Remove_Player(id, link);
}

void DirectPlaySession::Lose_Session() {
    if (role_ != Role::Joined) return;
    role_ = Role::Lost;
    links_.clear();
    // Local players stay so that the lost-session message can signal their events. Messages
    // already queued also remain readable until the next Host, Join or Leave.
    for (auto it = players_.begin(); it != players_.end();)
        it = it->second.link >= 0 ? players_.erase(it) : std::next(it);
    Deliver_System(DPSYS_SESSIONLOST, 0, nullptr);
    changed_.notify_all();
}

void DirectPlaySession::Deliver(DPID from, DPID to, const u8* data, u32 size) {
    // At the limit the new message is dropped without an error, even a guaranteed one that has
    // been acknowledged.
    if (queue_.size() >= DP_QUEUE_LIMIT) return;
    queue_.push_back(Message{from, to, std::vector<u8>(data, data + size)});
    auto it = players_.find(to);
    if (it != players_.end() && it->second.event) SetEvent(it->second.event);
}

void DirectPlaySession::Deliver_System(u32 type, DPID id, const Player* p) {
    // The lost-session message is just its 4-byte type. The player messages hold the type at 0,
    // the id at 4, the name at 8 and the flags after the name.
    std::vector<u8> m(type == DPSYS_SESSIONLOST ? 4 : DPSYS_PLAYER_SIZE, 0);
    DP_Put32(m.data(), type);
    if (p) {
        DP_Put32(m.data() + 4, static_cast<u32>(id));
        std::memcpy(m.data() + 8, p->name, DP_NAME_SIZE);
        DP_Put32(m.data() + 8 + DP_NAME_SIZE, p->flags);
    }
    if (queue_.size() >= DP_QUEUE_LIMIT) return;
    queue_.push_back(Message{DPID_SYSMSG, 0, std::move(m)});
    // The message is for no single player, so every local player with an event is signalled.
    for (const auto& [pid, pl] : players_)
        if (pl.link < 0 && pl.event) SetEvent(pl.event);
}

void DirectPlaySession::Send_Queries() {
    lastQuery_ = DP_Now();
    DPFrame q;
    q.kind = DPF_QUERY;
    q.payload.assign(20, 0);
    std::memcpy(q.payload.data(), asyncGuid_, DP_GUID_SIZE);
    DP_Put32(q.payload.data() + DP_GUID_SIZE, asyncFlags_);
    for (const DPAddress& a : carrier_->DiscoveryTargets()) Send_Plain(a, q);
}

u32 DirectPlaySession::Live_Links() const {
    u32 n = 0;
    for (const auto& l : links_)
        if (l) ++n;
    return n;
}

u32 DirectPlaySession::Player_Count() const {
    return static_cast<u32>(players_.size());
}

// Found sessions and the enumeration state are left alone, so Join can reset and enumerating goes
// on. The token counter is kept too, so a token from an earlier session is not given out again at
// once.
void DirectPlaySession::Reset_Session() {
    role_ = Role::None;
    links_.clear();
    players_.clear();
    queue_.clear();
    pending_.clear();
    desc_ = DPSESSIONDESC2{};
    nextId_ = 1;
}

// ---- the calls ----

bool DirectPlaySession::InSession() {
    std::lock_guard<std::mutex> lock(mutex_);
    return role_ == Role::Host || role_ == Role::Joined;
}

HRESULT DirectPlaySession::Host(DPSESSIONDESC2* desc) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A lost session may be replaced directly, without calling Leave first.
    if (role_ != Role::None && role_ != Role::Lost) return DPERR_ALREADYINITIALIZED;
    Reset_Session();
    desc_ = *desc;
    std::random_device random;
    // Each pass fills 4 bytes of a fresh instance id, which is then copied back to the caller's
    // record. Clients use it to tell this session from others.
    for (int i = 0; i < DP_GUID_SIZE; i += 4) DP_Put32(desc_.guidInstance + i, random());
    desc_.dwCurrentPlayers = 0;
    desc_.name[DP_NAME_SIZE - 1] = 0;
    desc_.password[DP_PASSWORD_SIZE - 1] = 0;
    std::memcpy(desc->guidInstance, desc_.guidInstance, DP_GUID_SIZE);
    role_ = Role::Host;
    return DP_OK;
}

HRESULT DirectPlaySession::Join(const DPSESSIONDESC2& desc) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (role_ != Role::None && role_ != Role::Lost) return DPERR_ALREADYINITIALIZED;
    const Found* at = nullptr;
    // The address comes from the enumeration results; the caller's record supplies only the
    // instance id and password. A session not found earlier cannot be joined.
    for (const Found& s : found_)
        if (std::memcmp(s.desc.guidInstance, desc.guidInstance, DP_GUID_SIZE) == 0) at = &s;
    if (!at) return DPERR_NOSESSIONS;
    Reset_Session();
    const DPAddress host = at->address;
    std::memcpy(desc_.guidInstance, desc.guidInstance, DP_GUID_SIZE);
    std::memcpy(desc_.password, desc.password, DP_PASSWORD_SIZE);
    desc_.password[DP_PASSWORD_SIZE - 1] = 0;
    links_.push_back(std::make_unique<DPLink>(host, DP_Now()));
    role_ = Role::Joining;
    joinResult_ = DPERR_PENDING;
    // Set back by one resend interval so that the next timer pass sends the first request at once.
    // With an interval of 200 at time 1000 it becomes 800, and 1000 - 800 already reaches 200.
    joinSent_ = DP_Now() - settings_.resendMs;
    // Waiting releases the mutex, which lets the service thread send the request and handle the
    // answer.
    changed_.wait_for(lock, std::chrono::milliseconds(settings_.joinWaitMs),
                      [&] { return joinResult_ != DPERR_PENDING || stop_; });
    if (role_ == Role::Joined) {
        std::memset(desc_.password, 0, sizeof desc_.password);
        return DP_OK;
    }
    // A result still pending after the wait is reported as a time-out.
    const HRESULT result = joinResult_ == DPERR_PENDING ? DPERR_TIMEOUT : joinResult_;
    Reset_Session();
    return result;
}

HRESULT DirectPlaySession::Leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (role_ == Role::Host || role_ == Role::Joined) {
        DPFrame bye;
        // The goodbye is plain and sent once, since the reset below destroys the links that could
        // resend it. A machine that misses it notices through its own time-out.
        bye.kind = DPF_BYE;
        for (const auto& l : links_)
            if (l) Send_Plain(l->address, bye);
    }
    Reset_Session();
    changed_.notify_all();
    return DP_OK;
}

HRESULT DirectPlaySession::Enumerate(const DPSESSIONDESC2& filter, u32 timeoutMs, u32 flags,
                                     std::vector<DPSESSIONDESC2>* out) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Both kinds of enumeration share this filter, so the latest call decides what the repeated
    // queries ask for.
    std::memcpy(asyncGuid_, filter.guidApplication, DP_GUID_SIZE);
    asyncFlags_ = flags & (DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_PASSWORDREQUIRED);
    listening_ = true;
    const u32 expiry = settings_.sessionExpiryMs;
    if (flags & DPENUMSESSIONS_ASYNC) {
        if (!async_) {
            async_ = true;
            Send_Queries();
        }
    } else {
        found_.clear();
        Send_Queries();
        querying_ = true;
        const u32 wait = timeoutMs ? timeoutMs : settings_.enumWaitMs;
        // Other wake-ups do not shorten the wait: it lasts its full time, to collect answers from
        // several hosts, unless the object is being destroyed.
        changed_.wait_for(lock, std::chrono::milliseconds(wait), [&] { return stop_; });
        querying_ = false;
        listening_ = async_;
    }
    out->clear();
    const u32 now = DP_Now();
    for (const Found& s : found_) {
        // The list may hold sessions of another application from an earlier filter, so each is
        // checked again.
        if (std::memcmp(s.desc.guidApplication, filter.guidApplication, DP_GUID_SIZE) != 0)
            continue;
        // With an expiry of 5000, a session last heard 6000 ms ago is left out of the result but
        // stays in found_, so Join can still use it.
        if ((flags & DPENUMSESSIONS_ASYNC) && now - s.seen > expiry) continue;
        out->push_back(s.desc);
    }
    return DP_OK;
}

void DirectPlaySession::StopAsync() {
    std::lock_guard<std::mutex> lock(mutex_);
    async_ = false;
}

HRESULT DirectPlaySession::GetDesc(DPSESSIONDESC2* desc) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (role_ != Role::Host && role_ != Role::Joined) return DPERR_NOCONNECTION;
    *desc = desc_;
    if (role_ == Role::Host) desc->dwCurrentPlayers = Player_Count();
    return DP_OK;
}

HRESULT DirectPlaySession::SetDesc(const DPSESSIONDESC2& desc) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (role_ != Role::Host) return DPERR_NOCONNECTION;
    const u32 count = Player_Count();
    // The limit cannot go below the players present: with 5 players a maximum of 4 is refused,
    // while 0 lifts the limit.
    if (desc.dwMaxPlayers != 0 && desc.dwMaxPlayers < count) return DPERR_INVALIDPARAMS;
    const DPSESSIONDESC2 kept = desc_;
    desc_ = desc;
    // Both ids are kept from the running session, because joins and queries are matched against
    // them. The player count in the caller's record is overwritten by the send below.
    std::memcpy(desc_.guidInstance, kept.guidInstance, DP_GUID_SIZE);
    std::memcpy(desc_.guidApplication, kept.guidApplication, DP_GUID_SIZE);
    desc_.name[DP_NAME_SIZE - 1] = 0;
    desc_.password[DP_PASSWORD_SIZE - 1] = 0;
    Send_Desc_To_All();
    return DP_OK;
}

HRESULT DirectPlaySession::CreatePlayer(DPID* id, const char* name, HANDLE event, u32 flags) {
    std::unique_lock<std::mutex> lock(mutex_);
    Player pl{};
    Copy_Player_Name(pl.name, name, DP_NAME_SIZE);
    pl.flags = flags;
    pl.link = -1;
    pl.event = event;
    // The host gives out the id itself. A joined machine has to ask the host and wait for the
    // answer.
    if (role_ == Role::Host) {
        if (desc_.dwMaxPlayers != 0 && Player_Count() >= desc_.dwMaxPlayers)
            return DPERR_CANTCREATEPLAYER;
        const DPID made = nextId_++;
        players_[made] = pl;
        Announce_Player(made, -1, 1);
        Send_Desc_To_All();
        *id = made;
        return DP_OK;
    }
    if (role_ != Role::Joined) return DPERR_NOCONNECTION;
    const u32 token = ++token_;
    pending_[token] = Pending{event, false, 0};
    DPFrame add;
    add.kind = DPF_PLAYER_ADD;
    // The event handle is not sent; it has meaning only on this machine and stays in pl.
    add.payload = Player_Payload(static_cast<DPID>(token), pl.name, flags, 30);
    if (!Send_Guaranteed(0, add)) {
        pending_.erase(token);
        return DPERR_GENERIC;
    }
    changed_.wait_for(lock, std::chrono::milliseconds(settings_.joinWaitMs), [&] {
        auto it = pending_.find(token);
        return it == pending_.end() || it->second.done || role_ != Role::Joined || stop_;
    });
    // Looked up again because the mutex was free during the wait, and a reset may have cleared the
    // entry. An id of 0 is the host's refusal.
    auto it = pending_.find(token);
    if (it == pending_.end() || !it->second.done || it->second.id == 0 || role_ != Role::Joined) {
        if (it != pending_.end()) pending_.erase(it);
        return DPERR_CANTCREATEPLAYER;
    }
    const DPID made = it->second.id;
    pending_.erase(it);
    players_[made] = pl;
    *id = made;
    return DP_OK;
}

HRESULT DirectPlaySession::DestroyPlayer(DPID id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(id);
    if (it == players_.end() || it->second.link >= 0) return DPERR_INVALIDPLAYER;
    // Erased before the announcement so that the player count sent with it is already right.
    players_.erase(it);
    if (role_ == Role::Host) {
        Announce_Gone(id, -1);
    } else if (role_ == Role::Joined) {
        DPFrame drop;
        drop.kind = DPF_PLAYER_DROP;
        drop.payload.assign(4, 0);
        DP_Put32(drop.payload.data(), static_cast<u32>(id));
        Send_Guaranteed(0, drop);
    }
    return DP_OK;
}

std::vector<DPPLAYERINFO> DirectPlaySession::Players() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<DPPLAYERINFO> out;
    for (const auto& [id, p] : players_) {
        DPPLAYERINFO info;
        info.id = id;
        std::memcpy(info.name, p.name, DP_NAME_SIZE);
        info.flags = p.flags;
        out.push_back(info);
    }
    return out;
}

HRESULT DirectPlaySession::Send(DPID from, DPID to, bool guaranteed, const void* data, u32 size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (role_ != Role::Host && role_ != Role::Joined) return DPERR_NOCONNECTION;
    // An empty message may come with a null pointer; any other size needs data.
    if (size > DP_MAX_MESSAGE || (size && !data)) return DPERR_INVALIDPARAMS;
    auto sender = players_.find(from);
    if (sender == players_.end() || sender->second.link >= 0) return DPERR_INVALIDPLAYER;
    const u8* bytes = static_cast<const u8*>(data);
    DPFrame f;
    f.kind = DPF_DATA;
    f.from = from;
    f.to = to;
    f.payload.assign(bytes, bytes + size);
    auto out = [&](i32 link) {
        if (guaranteed) return Send_Guaranteed(link, f);
        Send_Plain(links_[link]->address, f);
        return true;
    };
    if (to == DPID_ALLPLAYERS) {
        for (const auto& [id, p] : players_)
            if (p.link < 0 && id != from) Deliver(from, id, bytes, size);
        bool sent = true;
        for (size_t i = 0; i < links_.size(); ++i)
            if (links_[i]) sent = out(static_cast<i32>(i)) && sent;
        return sent ? DP_OK : DPERR_GENERIC;
    }
    auto target = players_.find(to);
    if (target == players_.end()) return DPERR_INVALIDPLAYER;
    if (target->second.link < 0) {
        Deliver(from, to, bytes, size);
        return DP_OK;
    }
    // A joined machine reaches every other player through the host.
    const i32 link = role_ == Role::Host ? target->second.link : 0;
    return out(link) ? DP_OK : DPERR_GENERIC;
}

HRESULT DirectPlaySession::Receive(DPID* from, DPID* to, void* data, u32* size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return DPERR_NOMESSAGES;
    const Message& m = queue_.front();
    const u32 length = static_cast<u32>(m.bytes.size());
    // The message stays queued and its length is returned, so a caller can pass a null buffer to
    // learn the size and then call again. The size pointer itself must not be null.
    if (!data || *size < length) {
        *size = length;
        return DPERR_BUFFERTOOSMALL;
    }
    if (length) std::memcpy(data, m.bytes.data(), length);
    *size = length;
    if (from) *from = m.from;
    if (to) *to = m.to;
    queue_.pop_front();
    return DP_OK;
}
