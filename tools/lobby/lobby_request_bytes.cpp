/*
 * Writes five kinds of client request field by field and wraps each with Frame. Texts go into
 * fixed-width fields through Text, and unused fields and slots are filled with zeros, so that
 * offsets do not shift with the input. Only the chat text varies in length.
 */
#include "tools/lobby/lobby_request_bytes.h"

namespace testlobby {

Bytes Login_Bytes(std::uint8_t type, bool arena, const std::string& user,
                  const std::string& password, const std::string& third, const std::string& contact,
                  std::uint8_t flag, std::int32_t codePage) {
    ByteWriter w;
    Text(w, user, 16);
    Text(w, password, arena ? 21 : 11);
    Text(w, third, 16);
    // The contact and the flag are written for type 48 alone; for other types the same bytes are
    // zero, whatever the caller passed.
    Text(w, type == 48 ? contact : std::string(), 41);
    w.zeros(56).u8(type == 48 ? flag : 0).i32(codePage);
    return Frame(type, w);
}

Bytes Chat_Request_Bytes(std::int32_t channel, std::uint8_t whisper, const std::string& sender,
                         std::int32_t addressee, const std::string& text) {
    ByteWriter w;
    w.i32(channel).u8(whisper);
    // The sender field is 16 bytes here, against 24 in the Chat_Frame that the lobby sends.
    Text(w, sender, 16);
    w.zeros(4).i32(addressee).bytes(text).u8(0);
    return Frame(7, w);
}

// The sizes are fixed, so each vector must hold at least the bytes read from it: 97, 130, 36 and
// 387. The frame comes to 686 bytes.
Bytes Game_Result_Bytes(std::uint8_t kind, const Bytes& ranking, const Bytes& items,
                        const Bytes& details, const Bytes& result) {
    ByteWriter w;
    w.u8(kind).bytes(ranking.data(), 97).zeros(4).bytes(items.data(), 130).zeros(24);
    w.bytes(details.data(), 36).bytes(result.data(), 387);
    return Frame(1, w);
}

Bytes Drop_Report_Bytes(std::int32_t executeFrame, const std::vector<std::string>& names,
                        const std::vector<std::int32_t>& accounts) {
    ByteWriter w;
    // The count comes from names alone and is not limited to the eight slots below, so callers
    // must pass at most 8 names.
    w.u8(static_cast<std::uint8_t>(names.size())).i32(executeFrame);
    for (std::size_t i = 0; i < 8; ++i) Text(w, i < names.size() ? names[i] : "", 16);
    for (std::size_t i = 0; i < 8; ++i) w.i32(i < accounts.size() ? accounts[i] : 0);
    return Frame(54, w);
}

Bytes Game_Start_Bytes(const std::vector<std::string>& users,
                       const std::vector<std::uint16_t>& teams, std::int32_t game) {
    ByteWriter w;
    w.u16(static_cast<std::uint16_t>(users.size()));
    for (std::size_t i = 0; i < 8; ++i) Text(w, i < users.size() ? users[i] : "", 16);
    for (std::size_t i = 0; i < 8; ++i) w.u16(i < teams.size() ? teams[i] : 0);
    w.i32(game);
    return Frame(18, w);
}

}  // namespace testlobby
