// The bytes the game's requests must have, written by the test lobby from
// the protocol's offsets alone, for tests to hold the game's builders
// against byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lobby/lobby_wire.h"

namespace testlobby {

// 12 (login) or 48 (new account): 162 bytes in the arena mode, else 152.
Bytes Login_Bytes(std::uint8_t type, bool arena, const std::string& user,
                  const std::string& password, const std::string& third, const std::string& contact,
                  std::uint8_t flag, std::int32_t codePage);
// 7: channel, whisper flag, sender, addressee, text.
Bytes Chat_Request_Bytes(std::int32_t channel, std::uint8_t whisper, const std::string& sender,
                         std::int32_t addressee, const std::string& text);
// 1: the kind, the ranking record's bytes (97), the items (130), the rating
// details (36) and the game result record (387).
Bytes Game_Result_Bytes(std::uint8_t kind, const Bytes& ranking, const Bytes& items,
                        const Bytes& details, const Bytes& result);
// 54: up to 8 dropped players.
Bytes Drop_Report_Bytes(std::int32_t executeFrame, const std::vector<std::string>& names,
                        const std::vector<std::int32_t>& accounts);
// 18: up to 8 players with their teams, and the game.
Bytes Game_Start_Bytes(const std::vector<std::string>& users,
                       const std::vector<std::uint16_t>& teams, std::int32_t game);

}  // namespace testlobby
