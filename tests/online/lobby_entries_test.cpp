/*
 * Checks that names copied out of game and channel records stop at the field's width and are
 * terminated even when the record has no zero byte.
 */
#include "online/lists/lobby_entries.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(LobbyEntries, NamesStopAtTheirFieldWhenTheServiceLeavesThemUnterminated) {
    LobbyGameEntry game;
    std::memset(game.record, 'g', sizeof game.record);
    char gameName[21];
    EXPECT_EQ(std::string(20, 'g'), LobbyGame_Name(game, gameName));

    LobbyChannelEntry channel;
    std::memset(channel.record, 'c', sizeof channel.record);
    std::memcpy(channel.record + 9, "lounge", 7);
    char channelName[41];
    EXPECT_STREQ("lounge", LobbyChannel_Name(channel, channelName));
    // Fills the whole field; 40 letters come back, leaving the buffer's last byte for the
    // terminator.
    std::memset(channel.record + 9, 'c', 41);
    EXPECT_EQ(std::string(40, 'c'), LobbyChannel_Name(channel, channelName));
}
