#include <gtest/gtest.h>

#include <cstring>

#include "online/protocol/lobby_requests.h"

TEST(LobbyProtocol, ChatLineOf993CharactersIs1030BytesAnd994IsRefused) {
    u8 frame[LOBBY_SLOT_SIZE];
    std::string text(993, 'x');
    ChatLineOut line{12, 0, "alice", 0, text.c_str()};
    EXPECT_EQ(Build_Chat_Line(line, frame), 1030);
    text += 'y';
    line.text = text.c_str();
    EXPECT_EQ(Build_Chat_Line(line, frame), 0);
}
