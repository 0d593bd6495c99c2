// The version check: the service names the update server and the report
// endpoint, the update server's flag decides, and every failure on the way
// means "no update" within its wait.
#include "online/requests/version_check.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user_folders.h"
#include "tests/online/online_lobby_fixture.h"

namespace {

// Holds what the check last passed to the report hook. Both values are zero until the hook has
// run.
struct ReportEndpoint {
    u32 address = 0;
    u16 port = 0;
};
// Kept at namespace scope so that the hook's lambda can write to it without capturing the fixture.
ReportEndpoint versionReportEndpoint;

// The settings touched here are global to the process, so they are put in a known state before
// each test and the hooks are restored afterwards.
class VersionCheck : public OnlineLobbyFixture {
  protected:
    void SetUp() override {
        OnlineLobbyFixture::SetUp();
        // With the address cleared to 0, an address found later must have come from the lobby's
        // answer.
        Online_SetUpdateServer(0, UPDATE_DEFAULT_PORT);
        versionReportEndpoint = {};
        Version_Check_Hooks.setReportServer = [](u32 address, u16 port) {
            versionReportEndpoint = {address, port};
        };
    }
    void TearDown() override {
        // Default hooks go back in before the base is torn down, so that later tests do not write
        // to this file's endpoint.
        Version_Check_Hooks = VersionCheckHooks{};
        OnlineLobbyFixture::TearDown();
    }
};

TEST_F(VersionCheck, AnswerNamesTheServersAndTheFlagDecides) {
    for (const u8 flag : {0, 1}) {
        lobby.SetUpdateMode(testlobby::UpdateMode::Answer, flag);
        // The result is the reverse of the flag: flag 1 gives 0, an update is due, and flag 0
        // gives 1, no update.
        EXPECT_EQ(Online_CheckVersion(), flag ? 0 : 1);
    }
    u32 address = 0;
    u16 port = 0;
    ASSERT_EQ(Online_GetUpdateServer(&address, &port), 1);
    EXPECT_EQ(address, inet_addr(lobbyAddress.c_str()));
    EXPECT_EQ(port, lobby.UpdatePort());
    EXPECT_EQ(versionReportEndpoint.address, inet_addr(lobbyAddress.c_str()));
    EXPECT_EQ(versionReportEndpoint.port, lobby.ReportPort());
    EXPECT_EQ(lobby.UpdateVersions(), (std::vector<i32>{DEFAULT_VERSION, DEFAULT_VERSION}));
    EXPECT_EQ(Lobby_Client.socket.load(), -1) << "the short connection is closed again";
    EXPECT_FALSE(Lobby_ThreadsRunning());
}

// The server's flag is set to 1, so an accepted answer would give 0. A result of 1 therefore shows
// that the bad answer was rejected, which matters most for the overlong one, since it does carry
// the flag.
TEST_F(VersionCheck, EveryFailureMeansNoUpdateInTime) {
    struct Case {
        const char* name;
        testlobby::UpdateMode mode;
        u32 atLeastMs;
    };
    for (const Case c : {Case{"silent", testlobby::UpdateMode::Silent, UPDATE_ANSWER_WAIT_MS},
                         Case{"long", testlobby::UpdateMode::Long, 0},
                         Case{"closed", testlobby::UpdateMode::Close, 0}}) {
        SCOPED_TRACE(c.name);
        lobby.SetUpdateMode(c.mode, 1);
        const u32 start = timeGetTime();
        EXPECT_EQ(Online_CheckVersion(), 1);
        // The silent server must use up the full wait. The other two may end at once, so their
        // lower bound is 0, and all three share one upper bound.
        EXPECT_GE(Since(start), c.atLeastMs);
        EXPECT_LT(Since(start), UPDATE_ANSWER_WAIT_MS + 1000);
    }

    // Now the first step fails: the lobby takes the request but its answer is dropped, so no
    // update server is learned.
    lobby.SetDropAnswers(true);
    u32 start = timeGetTime();
    EXPECT_EQ(Online_CheckVersion(), 1) << "a lobby that names no server";
    EXPECT_LT(Since(start), 6000u);

    Lobby_Write_Setting(LOBBY_HOST_VALUE, "");
    start = timeGetTime();
    EXPECT_EQ(Online_CheckVersion(), 1) << "no lobby at all";
    EXPECT_LT(Since(start), 100u);
    EXPECT_EQ(Lobby_Client.socket.load(), -1);
}

// The strings are built with explicit lengths because they contain zero bytes. The file must hold
// four bytes, low byte first: 0x31 gives 49, and 0x02, 0x01 give 2 + 256 = 258. Three bytes count
// as no version at all.
TEST_F(VersionCheck, PushedVersionFileFirstThenTheCurrentFolder) {
    TempDir cwd(true);
    EXPECT_EQ(Online_ReadVersion(), DEFAULT_VERSION) << "no file";
    cwd.write(VERSION_FILE, std::string("\x30\x00\x00", 3));
    EXPECT_EQ(Online_ReadVersion(), DEFAULT_VERSION) << "three bytes";
    cwd.write(VERSION_FILE, std::string("\x31\x00\x00\x00", 4));
    EXPECT_EQ(Online_ReadVersion(), 49);
    ASSERT_TRUE(Make_Folders(dir.file("data/torv/Pushed")));
    dir.write("data/torv/Pushed/torv.ver", std::string("\x02\x01\x00\x00", 4));
    // The file with 49 is still in the current folder, so 258 shows that the pushed file is
    // preferred.
    EXPECT_EQ(Online_ReadVersion(), 258);

    lobby.SetUpdateMode(testlobby::UpdateMode::Answer, 0);
    EXPECT_EQ(Online_CheckVersion(), 1);
    // The version read from the file is also the one sent to the update server.
    EXPECT_EQ(lobby.UpdateVersions(), (std::vector<i32>{258}));
}

}  // namespace
