// The test lobby's answers: one received request frame in, the frames that
// answer it out, from the world and the session of the connection that sent
// it. Also the log line for it, with every password masked.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tools/lobby/lobby_wire.h"
#include "tools/lobby/lobby_world.h"

namespace testlobby {

struct Session {
    bool loggedIn = false;
    std::string user;
    std::int32_t account = 0;
    std::int32_t channel = 0;
    std::int32_t game = 0;
    // The client's IPv4 address (network order) as the lobby sees it: an
    // announced game without a host address is listed there.
    std::uint32_t peerAddress = 0;
};

// What a test sets to shape the answers.
struct Behaviour {
    // Statuses the next answers to a login or new account carry, in order;
    // once used up the world decides. repeatLastStatus keeps answering the
    // last one of the list (the server sends it again every second).
    std::vector<std::int8_t> loginStatuses;
    bool repeatLastStatus = false;
    // Names in one member page (145) of a guild's information.
    int memberPageSize = 60;
    // The member pages never end: after the information, an empty page
    // that is not the last, again and again until the client's next
    // request.
    bool endlessMemberPages = false;
    // Where answer 161 sends the game.
    std::uint32_t updateAddress = 0;
    std::uint16_t updatePort = 0;
    std::uint32_t reportAddress = 0;
    std::uint16_t reportPort = 0;
    // The refusal number of a guild creation whose name is taken.
    std::int32_t guildRefusalNumber = 28;
};

// The lengths the protocol gives each request type; 0: any length from 37
// (the chat line); -1: a type the game never sends.
int Expected_Length(std::uint8_t type, int length);

// The info answer to 44 and the user list answer to 51 are known by their
// status; these are the types the test lobby gives them.
constexpr std::uint8_t GUILD_INFO_TYPE = 144;
constexpr std::uint8_t CHANNEL_USERS_TYPE = 151;

// An answer sent again: count more times, one every everyMs, until the
// client's next request.
struct Repeat {
    int count = 0;
    int everyMs = 0;
};

class Handler {
  public:
    Handler(World& world, Behaviour& behaviour) : world_(world), behaviour_(behaviour) {}
    // The answers to one well-formed request; *log gets its line.
    std::vector<Bytes> Answer(Session& session, const Bytes& frame, std::string* log);
    // How the last answer of the last request is sent again: a login
    // status a test keeps repeating, or an endless member page.
    Repeat RepeatAnswer() const { return repeat_; }

  private:
    std::vector<Bytes> Login(Session& session, FrameReader& r, bool account, bool arena,
                             std::string* log);
    std::vector<Bytes> LadderPage(FrameReader& r, bool guilds);
    std::vector<Bytes> GuildInfo(std::int32_t id);
    std::vector<Bytes> Users(const Session& session);
    std::vector<Bytes> Games();
    // The list records from the entry `from` on (0: the whole list).
    std::vector<Bytes> Channels(std::size_t from = 0);
    std::vector<Bytes> Guilds(std::size_t from = 0);
    Bytes GameAnswer(std::uint8_t status, const Session& session, const Game* game);
    Bytes ChannelAnswer(std::uint8_t status, const Channel* channel);
    Bytes GuildAnswer(std::uint8_t status, std::int32_t number, const Guild* guild);
    std::string GuildName(std::int32_t id);

    World& world_;
    Behaviour& behaviour_;
    Repeat repeat_;
};

}  // namespace testlobby
