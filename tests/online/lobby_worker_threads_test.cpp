// The round-trip worker against the real user cache: one user measured a
// second, the time stored in every user of that address, users that are not
// to be measured or have no address left alone.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "online/lists/list_snapshots.h"
#include "online/protocol/lobby_records.h"
#include "tests/online/lobby_client_fixture.h"
#include "tests/support/state_wait.h"

namespace {

using LobbyWorkerThreads = LobbyClientFixture;

constexpr i32 WORKER_CHANNEL = 5;

UserListRecord Worker_User(i32 account, const char* dotted, u8 noMeasure) {
    UserListRecord r{};
    r.account = account;
    r.noMeasure = noMeasure;
    r.operation = USER_OP_ADD_OR_UPDATE;
    inet_pton(AF_INET, dotted, &r.address);
    r.channelId = WORKER_CHANNEL;
    std::snprintf(r.userId, sizeof r.userId, "user%d", account);
    return r;
}

std::vector<u8> Worker_User_Frame(const std::vector<UserListRecord>& users) {
    // The payload is a four-byte count followed by records of fixed size, so record i starts at 4
    // + i * USER_LIST_RECORD_SIZE.
    std::vector<u8> payload(4 + users.size() * USER_LIST_RECORD_SIZE);
    Lobby_Put_I32(payload, 0, static_cast<i32>(users.size()));
    for (size_t i = 0; i < users.size(); ++i)
        Write_User_List_Record(users[i], payload.data() + 4 + i * USER_LIST_RECORD_SIZE);
    return Lobby_Frame(121, payload);
}

// The measured times of the accounts, from a fresh snapshot (-1: not listed).
std::vector<i32> Worker_Times(const std::vector<i32>& accounts) {
    i32 count = 0;
    // Each call takes a new snapshot, so polling sees new times. The results follow the order of
    // the accounts asked for, not that of the list.
    const LobbyUserEntry* users = Online_TakeList2(&count);
    std::vector<i32> times(accounts.size(), -1);
    for (i32 i = 0; i < count; ++i)
        for (size_t a = 0; a < accounts.size(); ++a)
            if (users[i].account == accounts[a]) times[a] = users[i].roundTripMs;
    return times;
}

}  // namespace

TEST_F(LobbyWorkerThreads, TwoUsersOfOneAddressBothTakeEachMeasurement) {
    ConnectWithThreads();
    Lobby_SetCurrentChannel(WORKER_CHANNEL);
    i32 count = 0;
    Online_TakeList2(&count);
    // Byte 4 of a frame is its type. The request is read before the users are sent.
    EXPECT_EQ(service.readFrame()[4], 13);
    service.send(
        Worker_User_Frame({Worker_User(11, "127.0.0.1", 0), Worker_User(12, "127.0.0.1", 0),
                           Worker_User(13, "127.0.0.2", 1), Worker_User(14, "0.0.0.0", 0)}));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(STATE_WAIT_MS);
    std::vector<i32> times;
    // Polls until both users of the shared address have a time. Both 0 (listed, not measured) and
    // -1 (not listed) keep it waiting, up to the deadline.
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        times = Worker_Times({11, 12, 13, 14});
    } while ((times[0] <= 0 || times[1] <= 0) && std::chrono::steady_clock::now() < end);
    ASSERT_GT(times[0], 0);
    // Equal times show that one measurement was stored in both users.
    EXPECT_EQ(times[1], times[0]);
    EXPECT_LE(times[0], 999);
    // 0 and not -1: the user marked as not to be measured and the one without an address are
    // listed, but have no time.
    EXPECT_EQ(times[2], 0);
    EXPECT_EQ(times[3], 0);
}

TEST_F(LobbyWorkerThreads, UserStreamsWhileTheScreensSnapshotAndTheWorkerMeasures) {
    ConnectWithThreads();
    Lobby_SetCurrentChannel(WORKER_CHANNEL);
    i32 count = 0;
    Online_TakeList2(&count);
    service.readFrame();
    std::thread stream([&] {
        for (i32 round = 0; round < 40; ++round) {
            std::vector<UserListRecord> users;
            for (i32 i = 0; i < 20; ++i) {
                // Accounts run from 1 to 800 without repeats, so 0 is never sent and a zero in a
                // snapshot means an entry that was not filled.
                UserListRecord r = Worker_User(round * 20 + i + 1, "127.0.0.1", 0);
                // Rounds 3, 7 and so on to 39 are removals; round 3, for example, names accounts
                // 61 to 80.
                if (round % 4 == 3) r.operation = USER_OP_REMOVE;
                users.push_back(r);
            }
            service.send(Worker_User_Frame(users));
        }
    });
    for (i32 i = 0; i < 200; ++i) {
        const LobbyUserEntry* users = Online_TakeList2(&count);
        for (i32 u = 0; u < count; ++u) ASSERT_NE(users[u].account, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stream.join();
    // Every fourth round removed users that were never listed: 30 rounds stay.
    EXPECT_TRUE(Eventually([&] {
        // 30 rounds of 20 users make 600. The last frames may still be in processing after the
        // sender has ended, so the count is polled.
        Online_TakeList2(&count);
        return count == 600;
    }));
}
