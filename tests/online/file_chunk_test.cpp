/*
 * Feeds hand-built file chunks straight to the lobby's chunk handler and checks what ends up in
 * the Pushed folder of a temporary data home. A ChunkSpec becomes a frame in Chunk_Frame, and
 * Apply_Chunk passes it to the handler, which returns 1 when the chunk completes a file and 0
 * otherwise. As 0 stands for both "still incomplete" and "refused", the tests also look at the
 * folder, the file's contents or the slots. The slots are global, so the fixture starts the net
 * before each test and stops it afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/user_folders.h"
#include "tests/online/lobby_client_fixture.h"

namespace {

// The end field is the position just past the chunk's last byte, so a chunk starts at end less
// length: {10, 10, 4, "ghij"} fills bytes 6 to 9. The length is kept apart from the bytes so that
// a test can send one that does not fit them.
struct ChunkSpec {
    i32 end;
    i32 total;
    i32 length;  // the chunk length field
    std::string name;
    std::string bytes;
};

// The header is 52 bytes: three 4-byte numbers, then a 40-byte name field at 12. The chunk's bytes
// follow it.
std::vector<u8> Chunk_Frame(const ChunkSpec& c) {
    std::vector<u8> payload(52, 0);
    Lobby_Put_I32(payload, 0, c.end);
    Lobby_Put_I32(payload, 4, c.total);
    Lobby_Put_I32(payload, 8, c.length);
    // A shorter name is padded by the zeros already there. One of 40 characters fills the field
    // and leaves no terminator, which the name test relies on.
    std::memcpy(payload.data() + 12, c.name.data(), std::min<size_t>(c.name.size(), 40));
    payload.insert(payload.end(), c.bytes.begin(), c.bytes.end());
    return Lobby_Frame(52, payload);
}

// The frame is a temporary that lives until the call returns, so the handler gets a valid pointer
// only for that long.
i32 Apply_Chunk(const ChunkSpec& c) {
    return Lobby_OnFileChunk(Chunk_Frame(c).data());
}

class LobbyFileChunk : public ::testing::Test {
  protected:
    void SetUp() override {
        // The data home is redirected before the net starts, so received files land in the
        // temporary folder and not in the user's own.
        env.set("XDG_DATA_HOME", dir.file("data"));
        StartHVNet();
    }
    void TearDown() override { StopHVNet(); }
    std::string data(const std::string& name) const { return dir.file("data/torv/Pushed/" + name); }
    // The folder may not exist when nothing was written, and iterating over a missing folder would
    // throw, so that case gives an empty list. The order of the names is unspecified; sort them
    // before comparing more than one.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        if (!std::filesystem::exists(dir.file("data/torv/Pushed"))) return names;
        for (const auto& e : std::filesystem::directory_iterator(dir.file("data/torv/Pushed")))
            names.push_back(e.path().filename().string());
        return names;
    }
    TempDir dir;
    LobbyTestEnv env;
};

}  // namespace

TEST_F(LobbyFileChunk, ChunksInAnyOrderAssembleOneFileThatIsNotExecutable) {
    // The last chunk comes first and is held in memory: no file appears until bytes 0 to 5 have
    // come too.
    EXPECT_EQ(Apply_Chunk({10, 10, 4, "news.txt", "ghij"}), 0);
    EXPECT_TRUE(written().empty());
    // The same file under another letter case continues its slot.
    EXPECT_EQ(Apply_Chunk({6, 10, 6, "NEWS.TXT", "abcdef"}), 1);
    // The file bears the name its first chunk gave, not the spelling of the later one.
    ASSERT_EQ(written(), std::vector<std::string>{"news.txt"});
    EXPECT_EQ(dir.read("data/torv/Pushed/news.txt"), "abcdefghij");
    struct stat info {};
    ASSERT_EQ(stat(data("news.txt").c_str(), &info), 0);
    // 0111 covers the execute bits of owner, group and others.
    EXPECT_EQ(info.st_mode & 0111, 0u);
    // The slot is free again: the same name starts a new file.
    EXPECT_EQ(Apply_Chunk({3, 3, 3, "news.txt", "xyz"}), 1);
    // Three bytes where ten stood: the old file is replaced, with nothing of its tail left.
    EXPECT_EQ(dir.read("data/torv/Pushed/news.txt"), "xyz");
}

TEST_F(LobbyFileChunk, BadTotalsOffsetsAndLengthsWriteNothing) {
    // Each row breaks a rule on its own: the total must be above zero and within the limit, the
    // end must not pass the total, and the length must not be negative or exceed the end. {2, 4,
    // 4} would start at -2, and {4, 4, 5} at -1.
    const std::vector<ChunkSpec> bad = {
        {0, 0, 0, "a.txt", ""},
        {4, -4, 4, "a.txt", "abcd"},
        {4, FILE_TRANSFER_MAX_TOTAL + 1, 4, "a.txt", "abcd"},
        {0x7fffffff, 0x7fffffff, 4, "a.txt", "abcd"},
        {8, 4, 4, "a.txt", "abcd"},
        {2, 4, 4, "a.txt", "abcd"},
        {4, 4, -4, "a.txt", "abcd"},
        {4, 4, 5, "a.txt", "abcd"},
        {4, 4, 1000, "a.txt", "abcd"},
    };
    for (const ChunkSpec& c : bad) {
        SCOPED_TRACE(std::to_string(c.end) + "/" + std::to_string(c.total) + "/" +
                     std::to_string(c.length));
        EXPECT_EQ(Apply_Chunk(c), 0);
    }
    EXPECT_TRUE(written().empty());
    // None of them took a slot: a good file still finds one.
    EXPECT_EQ(Apply_Chunk({4, 4, 4, "a.txt", "abcd"}), 1);
}

TEST_F(LobbyFileChunk, AChangedTotalIsRefusedAndTheFileStaysIncomplete) {
    EXPECT_EQ(Apply_Chunk({4, 8, 4, "b.dat", "abcd"}), 0);
    // Claims a total of 9 for a file begun with 8. It is refused without spoiling the slot, so the
    // next chunk with the right total still completes the file.
    EXPECT_EQ(Apply_Chunk({8, 9, 5, "b.dat", "efghi"}), 0);
    EXPECT_EQ(Apply_Chunk({8, 8, 4, "b.dat", "efgh"}), 1);
    EXPECT_EQ(dir.read("data/torv/Pushed/b.dat"), "abcdefgh");
}

TEST_F(LobbyFileChunk, NamesThatAreNoPlainDataFileWriteNothing) {
    // Refused are the empty name, paths with either slash, a drive colon, a leading dot, control
    // characters, and endings of programs, libraries, scripts and launchers, whatever their letter
    // case or a version number behind them. The chunk itself is complete and well formed, so the
    // name alone decides.
    const std::vector<std::string> names = {
        "",
        "../escape.txt",
        "sub/file.txt",
        "..\\up.txt",
        "C:boot.ini",
        ".profile",
        "..",
        "torv.exe",
        "game.DLL",
        "libgame.so",
        "libx.so.1",
        "run.sh",
        "tab\tname.txt",
        "x.desktop",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Apply_Chunk({2, 2, 2, name, "ab"}), 0);
    }
    // A name that fills its field with no terminator is refused too.
    EXPECT_EQ(Apply_Chunk({2, 2, 2, std::string(40, 'n'), "ab"}), 0);
    EXPECT_TRUE(written().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("escape.txt")));
}

TEST_F(LobbyFileChunk, NeverWritesThroughALinkOrOverAProgram) {
    ASSERT_TRUE(Make_Folders(dir.file("data/torv/Pushed")));
    dir.write("target.txt", "kept");
    ASSERT_EQ(symlink(dir.file("target.txt").c_str(), data("link.txt").c_str()), 0);
    EXPECT_EQ(Apply_Chunk({3, 3, 3, "link.txt", "new"}), 0);
    EXPECT_EQ(dir.read("target.txt"), "kept");
    dir.write("data/torv/Pushed/tool", "#!/bin/sh\n");
    // Nothing in the name "tool" tells of a program; its execute bits do.
    ASSERT_EQ(chmod(data("tool").c_str(), 0755), 0);
    EXPECT_EQ(Apply_Chunk({3, 3, 3, "tool", "new"}), 0);
    EXPECT_EQ(dir.read("data/torv/Pushed/tool"), "#!/bin/sh\n");
    // A plain data file of the name is replaced whole.
    dir.write("data/torv/Pushed/torv.ver", "old");
    EXPECT_EQ(Apply_Chunk({3, 3, 3, "torv.ver", "new"}), 1);
    EXPECT_EQ(dir.read("data/torv/Pushed/torv.ver"), "new");
}

TEST_F(LobbyFileChunk, ThirtyFilesAtOnceAndTheThirtyFirstIsDropped) {
    // Each file gets one byte of two, so it stays incomplete and keeps its slot.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(Apply_Chunk({1, 2, 1, "f" + std::to_string(i) + ".txt", "a"}), 0);
    // Even a file that is whole in one chunk needs a slot. Completing f7 below frees one, and the
    // same chunk then succeeds.
    EXPECT_EQ(Apply_Chunk({1, 1, 1, "late.txt", "z"}), 0);
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(Apply_Chunk({2, 2, 1, "f7.txt", "b"}), 1);
    EXPECT_EQ(dir.read("data/torv/Pushed/f7.txt"), "ab");
    EXPECT_EQ(Apply_Chunk({1, 1, 1, "late.txt", "z"}), 1);
}

TEST_F(LobbyFileChunk, StopFreesWhatWasHalfAssembled) {
    EXPECT_EQ(Apply_Chunk({1, 2, 1, "half.txt", "a"}), 0);
    StopHVNet();
    StartHVNet();
    // Had the first byte survived the stop, this would complete the file and return 1. Instead it
    // opens a new transfer that holds one byte of two.
    EXPECT_EQ(Apply_Chunk({2, 2, 1, "half.txt", "b"}), 0);
    EXPECT_TRUE(written().empty());
}

namespace {

// The bytes the incomplete files hold, as the slots show them.
i64 Held_Bytes() {
    // Counts the announced total of each slot in use, not the bytes received: one byte of a
    // two-byte file counts as 2. A slot without a buffer is free.
    i64 held = 0;
    for (const FileTransferSlot& slot : File_Transfer_Slots)
        if (slot.buffer) held += slot.total;
    return held;
}

}  // namespace

TEST_F(LobbyFileChunk, AnIncompleteFileIsGivenUpAfterAMinuteWithoutChunks) {
    EXPECT_EQ(Apply_Chunk({1, 2, 1, "slow.txt", "a"}), 0);
    // The time is read from the one slot in use rather than from the clock, so the limit can be
    // tested to the millisecond.
    u32 touched = 0;
    for (const FileTransferSlot& slot : File_Transfer_Slots)
        if (slot.buffer) touched = slot.touched;
    // The receive thread's turns a minute later, less a millisecond and not.
    File_Transfer_Age(touched + FILE_TRANSFER_STALE_MS - 1);
    // Still held one millisecond before the limit, and given up on reaching it.
    EXPECT_EQ(Held_Bytes(), 2);
    File_Transfer_Age(touched + FILE_TRANSFER_STALE_MS);
    EXPECT_EQ(Held_Bytes(), 0);
    // Its last chunk then starts a file of its own.
    EXPECT_EQ(Apply_Chunk({2, 2, 1, "slow.txt", "b"}), 0);
    EXPECT_TRUE(written().empty());
}

TEST_F(LobbyFileChunk, IncompleteFilesHoldBoundedMemoryTheOldestGoingFirst) {
    for (int i = 0; i < FILE_TRANSFER_SLOTS; ++i) {
        // One byte is sent, but the announced total is the largest allowed, so each file claims
        // that much at once. The bound is checked after each chunk, as it must hold all along and
        // not just at the end.
        ASSERT_EQ(Apply_Chunk({1, FILE_TRANSFER_MAX_TOTAL, 1, "big" + std::to_string(i), "x"}), 0);
        EXPECT_LE(Held_Bytes(), FILE_TRANSFER_MEMORY_MAX) << i;
    }
    // The files that came last are the ones kept.
    bool first = false, last = false;
    for (const FileTransferSlot& slot : File_Transfer_Slots) {
        // The slots are searched by name, since a place in the array tells nothing of age. Free
        // ones are skipped, so that a leftover name is not taken for a held file.
        if (!slot.buffer) continue;
        first |= std::string(slot.name) == "big0";
        last |= std::string(slot.name) == "big" + std::to_string(FILE_TRANSFER_SLOTS - 1);
    }
    EXPECT_FALSE(first);
    EXPECT_TRUE(last);
}
