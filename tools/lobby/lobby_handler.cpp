/*
 * Plays the server side of the lobby protocol for tests. Answer() decodes the request type,
 * changes the shared world and the connection's session, and returns the finished frames in
 * sending order. Helpers build the payloads and fill a missing record with zeros, so that an
 * answer keeps its length whether it succeeds or fails. Login and GuildInfo may also set repeat_,
 * which the caller reads through RepeatAnswer() after Answer() and before the next request.
 */
#include "tools/lobby/lobby_handler.h"

#include <algorithm>

namespace testlobby {

namespace {

// The status that logs a session in, whether the world or a test's list supplied it.
constexpr std::int8_t STATUS_SUCCESS = 2;
constexpr std::int8_t STATUS_NO_USER = 0;
constexpr std::int8_t STATUS_BAD_PASSWORD = 1;
// A login status a test keeps repeating comes again once a second, for a
// minute.
constexpr int STATUS_REPEATS = 60;
constexpr int STATUS_REPEAT_MS = 1000;
// Endless member pages: one every 2 ms for two minutes.
constexpr int ENDLESS_PAGES = 60000;
constexpr int ENDLESS_PAGE_MS = 2;

// A list stream: records of recordSize, as many to a frame as fit.
template <typename Item, typename Put>
std::vector<Bytes> Stream(std::uint8_t type, const std::vector<Item>& items, int recordSize,
                          Put put) {
    // Of the 11 bytes set aside, four hold the record count. The division rounds down, so no
    // record is split across frames. recordSize must equal what put writes and must fit the
    // remaining space: with perFrame at 0 the loop below would never advance.
    const std::size_t perFrame = static_cast<std::size_t>((MAX_FRAME - 11) / recordSize);
    std::vector<Bytes> out;
    std::size_t at = 0;
    // Runs at least once, so an empty list is still answered, by one frame with count 0. With room
    // for 10 records, 23 items go out as 10, 10 and 3.
    do {
        std::size_t n = std::min(perFrame, items.size() - at);
        ByteWriter w;
        w.i32(static_cast<std::int32_t>(n));
        for (std::size_t i = 0; i < n; ++i) put(w, items[at + i]);
        out.push_back(Frame(type, w));
        at += n;
    } while (at < items.size());
    return out;
}

}  // namespace

int Expected_Length(std::uint8_t type, int length) {
    switch (type) {
        case 1:
            return 686;
        case 2:
            return 24;
        case 3:
        case 10:
        case 11:
        case 45:
        case 46:
        case 47:
            return 15;
        case 5:
        case 15:
        case 17:
        case 31:
        case 41:
        case 42:
        case 44:
        case 51:
            return 11;
        case 7:
            return 0;
        case 9:
        case 13:
        case 16:
        case 33:
        case 43:
        case 58:
            return 7;
        case 12:
        case 48:
            // The arena form has a password field of 21 bytes instead of 11, hence the 10 extra
            // bytes. For any other length the result is 152, which then differs from the length
            // passed in.
            return length == 162 ? 162 : 152;
        case 14:
            return 186;
        case 18:
            return 157;
        case 19:
            return 8;
        case 30:
            return 292;
        case 38:
        case 39:
            return 23;
        case 40:
            return 126;
        case 49:
            return 49;
        case 53:
            return 22;
        case 54:
            return 172;
        default:
            return -1;
    }
}

// An id that matches no guild gives an empty name, so user records can be written without checking
// first.
std::string Handler::GuildName(std::int32_t id) {
    const Guild* g = world_.FindGuild(id);
    return g ? g->name : std::string();
}

// The account and scores are those of the session asking, not of the game's host. The zero runs
// match the records they replace: 10 bytes for five u16 scores, 179 for a game.
Bytes Handler::GameAnswer(std::uint8_t status, const Session& session, const Game* game) {
    const User* u = world_.FindAccount(session.account);
    ByteWriter w;
    w.u8(status).i32(u ? u->account : 0);
    if (u)
        w.u16(u->wins).u16(u->losses).u16(u->draws).u16(u->points).u16(u->games);
    else
        w.zeros(10);
    if (game)
        Put_Game(w, *game);
    else
        w.zeros(179);
    w.zeros(130);
    return Frame(126, w);
}

// 285 is the size of a channel record, one less than in the channel list, where a status byte
// precedes each record.
Bytes Handler::ChannelAnswer(std::uint8_t status, const Channel* channel) {
    ByteWriter w;
    w.u8(status);
    if (channel)
        Put_Channel(w, *channel);
    else
        w.zeros(285);
    return Frame(130, w);
}

// number carries the refusal number when a guild name is taken; the other callers pass 0.
Bytes Handler::GuildAnswer(std::uint8_t status, std::int32_t number, const Guild* guild) {
    ByteWriter w;
    w.u8(status).i32(number);
    if (guild)
        Put_Guild(w, *guild);
    else
        w.zeros(119);
    return Frame(140, w);
}

// Decides the status in three steps: a status listed by the test comes first, then account
// creation, then the password check. Only success with a known user changes the session.
std::vector<Bytes> Handler::Login(Session& session, FrameReader& r, bool account, bool arena,
                                  std::string* log) {
    const std::size_t passwordWidth = arena ? 21 : 11;
    const std::string id = r.text(7, 16);
    const std::string password = r.text(23, passwordWidth);
    // 16 bytes between the password and the contact are skipped, which puts the contact at 50, or
    // at 60 in the arena form.
    const std::size_t contactAt = 23 + passwordWidth + 16;
    *log = std::string(account ? "new account" : "login") + (arena ? " (arena)" : "") +
           " user=" + id + " password=" + std::string(password.empty() ? "" : "****");
    if (account) *log += " contact=" + r.text(contactAt, 41);

    std::int8_t status;
    User* user = world_.FindUser(id);
    if (!behaviour_.loginStatuses.empty()) {
        status = behaviour_.loginStatuses.front();
        // The last status stays in the list when it is to be repeated; otherwise each one is used
        // up. With 1, 0 and repeatLastStatus, the first login gets 1 and every later one gets 0,
        // sent again each second.
        if (behaviour_.loginStatuses.size() == 1 && behaviour_.repeatLastStatus)
            repeat_ = {STATUS_REPEATS, STATUS_REPEAT_MS};
        else
            behaviour_.loginStatuses.erase(behaviour_.loginStatuses.begin());
    } else if (account) {
        // For a new account, status 1 means that the id is already taken.
        status = user ? STATUS_BAD_PASSWORD : STATUS_SUCCESS;
        if (!user) {
            User added;
            added.account = world_.nextAccount++;
            added.id = id;
            added.password = password;
            added.address = 0x0100007F;
            world_.users.push_back(added);
            // Has to point at the stored user, because the local copy ends with this block.
            user = &world_.users.back();
        }
    } else {
        status = !user ? STATUS_NO_USER
                       : (user->password == password ? STATUS_SUCCESS : STATUS_BAD_PASSWORD);
    }
    const Channel* channel = nullptr;
    // A test can force status 2 for an id that the world does not know. The session then stays
    // logged out and the channel part of the answer is zeros. A forced status also skips the
    // password check and creates no account.
    if (status == STATUS_SUCCESS && user) {
        session.loggedIn = true;
        session.user = user->id;
        session.account = user->account;
        session.channel = DEFAULT_CHANNEL;
        // The channel is kept both in the session and in the world's user: Users() compares the
        // two to find who is present.
        user->channel = DEFAULT_CHANNEL;
        channel = world_.FindChannel(DEFAULT_CHANNEL);
    }
    ByteWriter w;
    w.u8(static_cast<std::uint8_t>(status));
    if (channel)
        Put_Channel(w, *channel);
    else
        w.zeros(285);
    w.u8(0);
    return {Frame(148, w)};
}

// Ranks are 1-based and inclusive, and a page holds at most ten of them.
std::vector<Bytes> Handler::LadderPage(FrameReader& r, bool guilds) {
    // Widened to 64 bits so that first + 9 can't overflow for a large rank from the request.
    std::int64_t first = r.i32(7), last = r.i32(11);
    const std::int64_t size = guilds ? static_cast<std::int64_t>(world_.guilds.size())
                                     : static_cast<std::int64_t>(world_.users.size());
    // Asking for 8 to 40 out of 25 gives min(40, 25, 17) = 17, so ranks 8 to 17 are sent. Asking
    // for 20 to 40 gives 20 to 25.
    last = std::min({last, size, first + 9});
    // Also covers an empty ladder, where last is at most 0. The refusal is an empty frame of a
    // different type, 147.
    if (first < 1 || first > last) return {Frame(147, ByteWriter())};
    ByteWriter w;
    w.i32(static_cast<std::int32_t>(first)).i32(static_cast<std::int32_t>(last));
    if (guilds) {
        // The range was checked against the number of guilds, so the ladder must hold an entry for
        // each of them; the same goes for users below.
        auto ladder = world_.GuildLadder();
        for (std::int64_t i = first; i <= last; ++i)
            Put_Guild_Ranking(w, *ladder[static_cast<std::size_t>(i - 1)]);
    } else {
        auto ladder = world_.Ladder();
        for (std::int64_t i = first; i <= last; ++i) {
            const User& u = *ladder[static_cast<std::size_t>(i - 1)];
            Put_Ranking(w, u, GuildName(u.guild));
        }
    }
    return {Frame(120, w)};
}

// Sends the information frame first, then the member names in pages of type 145. An unknown guild
// gets only the information frame, with status 0 and zeros.
std::vector<Bytes> Handler::GuildInfo(std::int32_t id) {
    const Guild* g = world_.FindGuild(id);
    ByteWriter info;
    if (!g) {
        info.u8(0).zeros(100);
        return {Frame(GUILD_INFO_TYPE, info)};
    }
    info.u8(6);
    Put_Guild_Info(info, *g);
    std::vector<Bytes> out{Frame(GUILD_INFO_TYPE, info)};
    if (behaviour_.endlessMemberPages) {
        ByteWriter empty;
        // Not marked as last and without names, so the client goes on waiting. It must be the
        // final frame in out, since that is the one sent again.
        empty.u8(0).u16(0);
        out.push_back(Frame(145, empty));
        repeat_ = {ENDLESS_PAGES, ENDLESS_PAGE_MS};
        return out;
    }
    // Raised to at least 1, because a page size of 0 would keep the loop below from ever
    // advancing.
    const std::size_t page = static_cast<std::size_t>(std::max(1, behaviour_.memberPageSize));
    std::size_t at = 0;
    do {
        std::size_t n = std::min(page, g->members.size() - at);
        ByteWriter w;
        // The first byte marks the last page. With pages of 60, 130 members go out as 60, 60 and
        // 10, flagged 0, 0 and 1. A guild without members still gets one page, flagged 1 with
        // count 0.
        w.u8(at + n >= g->members.size() ? 1 : 0).u16(static_cast<std::uint16_t>(n));
        for (std::size_t i = 0; i < n; ++i) Text(w, g->members[at + i], 16);
        out.push_back(Frame(145, w));
        at += n;
    } while (at < g->members.size());
    return out;
}

std::vector<Bytes> Handler::Users(const Session& session) {
    std::vector<User> here;
    for (const User& u : world_.users)
        if (u.channel == session.channel) here.push_back(u);
    return Stream(121, here, 38, [](ByteWriter& w, const User& u) { Put_User_Op(w, u, 0); });
}

std::vector<Bytes> Handler::Games() {
    // 180 bytes are the status byte and the 179 of the game record.
    return Stream(127, world_.games, 180, [](ByteWriter& w, const Game& g) {
        w.u8(1);
        Put_Game(w, g);
    });
}

// from must not exceed the number of channels. Passing size - 1 lists just the newest one, which
// is how a creation is announced.
std::vector<Bytes> Handler::Channels(std::size_t from) {
    const std::vector<Channel> listed(world_.channels.begin() + static_cast<std::ptrdiff_t>(from),
                                      world_.channels.end());
    return Stream(131, listed, 286, [](ByteWriter& w, const Channel& c) {
        w.u8(1);
        Put_Channel(w, c);
    });
}

std::vector<Bytes> Handler::Guilds(std::size_t from) {
    const std::vector<Guild> listed(world_.guilds.begin() + static_cast<std::ptrdiff_t>(from),
                                    world_.guilds.end());
    // The record size is the sum of the fields below: 1 + 4 + 41 + 11 = 57.
    return Stream(141, listed, 57, [](ByteWriter& w, const Guild& g) {
        w.u8(1).i32(g.id);
        Text(w, g.name, 41);
        Text(w, g.password, 11);
    });
}

// Fields are read at fixed offsets, so the frame's length should have been checked against its
// type beforehand. Types that need no reply return an empty list.
std::vector<Bytes> Handler::Answer(Session& session, const Bytes& frame, std::string* log) {
    FrameReader r(frame);
    const std::uint8_t type = r.type();
    // Any new request ends the repetition that the previous one started.
    repeat_ = {};
    *log = "message " + std::to_string(type) + " (" + std::to_string(frame.size()) + " bytes)";
    // Null when no user has the session's account, so each use below checks it. The pointer stays
    // valid through the cases that use it, as they add channels or guilds but no users; Login,
    // which can add one, does not use it.
    User* me = world_.FindAccount(session.account);
    switch (type) {
        case 12:
        case 48:
            return Login(session, r, type == 48, frame.size() == 162, log);
        // Looks up a single user by name; the 97 zeros stand in for the ranking record of an
        // unknown one.
        case 2: {
            ByteWriter w;
            const User* u = world_.FindUser(r.text(8, 16));
            if (u)
                Put_Ranking(w, *u, GuildName(u->guild));
            else
                w.zeros(97);
            return {Frame(122, w)};
        }
        case 3:
        case 10:
        case 11:
            return LadderPage(r, false);
        case 45:
        case 46:
        case 47:
            return LadderPage(r, true);
        case 5: {
            ByteWriter w;
            const User* u = world_.FindAccount(r.i32(7));
            if (u)
                Put_User_Info(w, *u, GuildName(u->guild));
            else
                w.zeros(89);
            return {Frame(124, w)};
        }
        case 7:
            *log += " chat: " + r.tail(36);
            return {};
        // Clears only the login flag; the session's account, channel and game keep their values.
        case 9:
            session.loggedIn = false;
            return {};
        case 13:
            return Users(session);
        case 16:
            return Games();
        case 33:
            return Channels();
        case 43:
            return Guilds();
        case 14: {
            // A session can be in one game at a time, so hosting is refused until message 17
            // resets it.
            if (session.game != 0) return {GameAnswer(0, session, nullptr)};
            Game g;
            g.id = world_.nextGame++;
            g.state = r.u8(12);
            g.port = r.u16(13);
            g.name = r.text(15, 21);
            g.password = r.text(36, 11);
            if (!g.password.empty()) *log += " password=****";
            g.maxPlayers = r.u8(47);
            g.players = r.u8(48);
            g.host = r.raw32(49);
            if (g.host == 0) g.host = session.peerAddress;
            g.flags = r.u8(180);
            g.codePage = r.i32(182);
            // Remembered so that message 17 can tell the host from the other players.
            g.hostAccount = session.account;
            world_.games.push_back(g);
            session.game = g.id;
            return {GameAnswer(1, session, &world_.games.back())};
        }
        case 15: {
            // One null covers both refusals: the session is already in a game, or the id is
            // unknown.
            Game* g = session.game == 0 ? world_.FindGame(r.i32(7)) : nullptr;
            if (!g) return {GameAnswer(0, session, nullptr)};
            // Counted only while below the maximum, so this step can't take the number past it.
            if (g->players < g->maxPlayers) ++g->players;
            session.game = g->id;
            return {GameAnswer(1, session, g)};
        }
        case 17: {
            std::int32_t id = r.i32(7);
            // The game disappears only when its own host leaves; without the account check, any
            // player leaving would remove it for everyone.
            std::erase_if(world_.games, [&](const Game& g) {
                return g.id == id && g.hostAccount == session.account;
            });
            session.game = 0;
            return {};
        }
        case 30: {
            Channel c;
            c.name = r.text(16, 41);
            c.password = r.text(57, 11);
            c.codePage = r.i32(288);
            if (!c.password.empty()) *log += " password=****";
            // Checked before an id is taken, so a refused name leaves nextChannel unchanged.
            for (const Channel& other : world_.channels)
                if (other.name == c.name) return {ChannelAnswer(0, nullptr)};
            c.id = world_.nextChannel++;
            world_.channels.push_back(c);
            // The creator moves straight into the new channel, in the session and in the world
            // alike.
            session.channel = c.id;
            if (me) me->channel = c.id;
            // The new channel is announced in the channel list too.
            std::vector<Bytes> out{ChannelAnswer(1, &world_.channels.back())};
            // Must follow the push_back above: it lists from the last entry, so only the new
            // channel is sent, after the direct answer.
            const std::vector<Bytes> added = Channels(world_.channels.size() - 1);
            out.insert(out.end(), added.begin(), added.end());
            return out;
        }
        case 31: {
            const Channel* c = world_.FindChannel(r.i32(7));
            if (!c) return {ChannelAnswer(0, nullptr)};
            session.channel = c->id;
            if (me) me->channel = c->id;
            return {ChannelAnswer(1, c)};
        }
        case 40: {
            Guild g;
            g.name = r.text(17, 41);
            g.password = r.text(91, 11);
            if (!g.password.empty()) *log += " password=****";
            // A taken name is refused with status 7 and the number set by the test, before any id
            // is used.
            if (world_.FindGuildNamed(g.name))
                return {GuildAnswer(7, behaviour_.guildRefusalNumber, nullptr)};
            g.id = world_.nextGuild++;
            g.master = session.user;
            // The creator is both the master and the first member.
            g.members = {session.user};
            world_.guilds.push_back(g);
            if (me) me->guild = g.id;
            // The new guild is announced in the guild list too.
            std::vector<Bytes> out{GuildAnswer(1, 0, &world_.guilds.back())};
            const std::vector<Bytes> added = Guilds(world_.guilds.size() - 1);
            out.insert(out.end(), added.begin(), added.end());
            return out;
        }
        case 41: {
            Guild* g = world_.FindGuild(r.i32(7));
            if (!g) return {GuildAnswer(0, 0, nullptr)};
            g->members.push_back(session.user);
            if (me) me->guild = g->id;
            return {GuildAnswer(1, 0, g)};
        }
        case 42: {
            // An unknown guild is ignored, but the user's own guild is cleared in either case. No
            // answer is sent.
            Guild* g = world_.FindGuild(r.i32(7));
            if (g) std::erase(g->members, session.user);
            if (me) me->guild = 0;
            return {};
        }
        case 44:
            return GuildInfo(r.i32(7));
        // Looks the guild up by name; the 78 zeros stand in for its ranking record.
        case 49: {
            ByteWriter w;
            const Guild* g = world_.FindGuildNamed(r.text(8, 41));
            if (g)
                Put_Guild_Ranking(w, *g);
            else
                w.zeros(78);
            return {Frame(143, w)};
        }
        // Lists the channel named in the request, which need not be the session's own. All names
        // go into one frame, unlike the paged list in Users().
        case 51: {
            ByteWriter w;
            std::vector<std::string> names;
            for (const User& u : world_.users)
                if (u.channel == r.i32(7)) names.push_back(u.id);
            w.u8(1).u16(static_cast<std::uint16_t>(names.size()));
            for (const std::string& n : names) Text(w, n, 16);
            return {Frame(CHANNEL_USERS_TYPE, w)};
        }
        // An unknown guild is ignored, and the request gets no answer either way.
        case 53: {
            Guild* g = world_.FindGuild(r.i32(7));
            if (g) g->password = r.text(11, 11);
            *log += " password=****";
            return {};
        }
        case 58: {
            ByteWriter w;
            // The addresses are copied byte for byte as they lie in memory, while the ports go
            // through u16.
            w.bytes(&behaviour_.updateAddress, 4).u16(behaviour_.updatePort);
            w.bytes(&behaviour_.reportAddress, 4).u16(behaviour_.reportPort);
            return {Frame(161, w)};
        }
        // Other types get no answer, but the log line with type and size is already set.
        default:
            return {};
    }
}

}  // namespace testlobby
