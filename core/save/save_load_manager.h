// The save/load stream: one object through which every class saves and loads
// its fields, one call per field width, writing or reading by its mode. A
// saved game is a 324-byte header with a table of seven block entries,
// followed by the blocks (each begins with its id word).
#pragma once

#include <vector>

#include "core/save/state_hash.h"
#include "engine/files/file_layer.h"
#include "platform/types.h"

constexpr u32 SAV_MAGIC = 595;
constexpr int SAV_TITLE_SIZE = 256;
constexpr int SAV_BLOCK_COUNT = 7;
constexpr u32 SAV_HEADER_SIZE = 4 + 4 + SAV_TITLE_SIZE + 4 + SAV_BLOCK_COUNT * 8;
inline constexpr const char SAV_TITLE[] = "TEST SAV FILE";

enum SaveLoadMode : i32 { SL_MODE_SAVE = 0, SL_MODE_LOAD = 1, SL_MODE_CLOSED = 2 };
enum SaveLoadError : i32 {
    SL_ERROR_NONE = 0,
    SL_ERROR_OPEN = 1,
    SL_ERROR_READ = 2,
    SL_ERROR_WRITE = 3,
    SL_ERROR_MODE = 4
};

// The file handle with the position it was last moved to.
struct FHandle {
    FileHandle file = -1;
    i32 position = 0;
    // Only the start origin is allowed; -1 when the seek fails.
    i32 Seek(i32 position, i32 origin);
};

class SaveLoadManager {
  public:
    // A non-zero size gives the stream a cache of that many bytes.
    explicit SaveLoadManager(u32 cacheSize = 0);
    ~SaveLoadManager();
    SaveLoadManager(const SaveLoadManager&) = delete;
    SaveLoadManager& operator=(const SaveLoadManager&) = delete;

    i32 Open4Save(const char* name);
    // 1; 0 when the file cannot be opened; -1 when it is not a saved game.
    i32 Open4Load(const char* name);
    // Saving into a digest instead of a file: every field saved is fed to
    // the hash, in order; nothing is written and no header is made.
    void Open4Digest(StateHash* hash);
    void Close();

    i32 BeginBlock(i32 id);
    i32 EndBlock();
    i32 GotoBlock(i32 id);

    // Inline with their width, as the digest's way wants.
    [[gnu::always_inline]] i32 SL1(void* p) { return Transfer(p, 1); }
    [[gnu::always_inline]] i32 SL2(void* p) { return Transfer(p, 2); }
    [[gnu::always_inline]] i32 SL4(void* p) { return Transfer(p, 4); }
    [[gnu::always_inline]] i32 SL6(void* p) { return Transfer(p, 6); }
    [[gnu::always_inline]] i32 SL12(void* p) { return Transfer(p, 12); }
    i32 SLBytes(void* p, u32 n) { return Transfer(p, n); }
    // A field that only drawing or the local player's interface reads: saved
    // and loaded like any other, left out of a digest.
    i32 SLLook(void* p, u32 n) { return digest ? 1 : Transfer(p, n); }
    // Saving writes the text; loading reads into a buffer of capacity bytes
    // (terminator included), and a longer text is a read failure.
    i32 SLString(char* text, u32 capacity);
    i32 SaveString(const char* text);
    i32 LoadString(char* buffer, u32 capacity);

    i32 Tell();
    // Loading: the bytes of the file after the read position, for checking a
    // stored length before taking room for it; 0 in any other mode.
    u64 BytesLeft();
    i32 Seek(i32 position, i32 origin);
    i32 Save(const void* bytes, u32 n);
    i32 Load(void* bytes, u32 n);
    i32 Flush();

    // With holding on, a failed write sets error 3 but the transfer still
    // reports success, so a save runs to its end and its caller discards the
    // file; without it the failure returns 0 at once. While held, the fields
    // gather in memory and reach the file in large writes (one system call a
    // field made saving slow); whatever is gathered is written before the
    // error, the position or the file is looked at, so a failed write shows
    // at the same point of the save as a write of its own would.
    void HoldWriteErrors(bool on);

    i32 Mode() const { return mode; }
    i32 Error();
    bool IsLoading() const { return mode == SL_MODE_LOAD; }
    bool IsDigest() const { return digest != nullptr; }
    u32 BlockOffset(int k) const { return blockOffsets[k]; }
    u32 BlockLength(int k) const { return blockLengths[k]; }

  private:
    // A digest takes every field of every object each tick: its way is
    // inline, one copy into the hash's block for a field of fixed width.
    [[gnu::always_inline]] i32 Transfer(void* p, u32 n) {
        if (digest) {
            digest->Bytes(p, n);
            position += n;
            return 1;
        }
        return mode == SL_MODE_SAVE ? Save(p, n) : Load(p, n);
    }
    i32 Write_Header();
    i32 Read_Header();
    i32 Cache_Save(const void* bytes, u32 n);
    i32 Cache_Load(void* bytes, u32 n);
    i32 File_Save(const void* bytes, u32 n);
    i32 File_Load(void* bytes, u32 n);
    void Gather(const void* bytes, u32 n);
    void Write_Gathered();

    bool holdWriteErrors = false;
    // Set only while the stream digests: opening a file clears it.
    StateHash* digest = nullptr;
    i32 mode = SL_MODE_CLOSED;
    i32 error = SL_ERROR_NONE;
    FHandle fh;
    u32 base = 0;
    i32 currentBlock = -1;
    u32 magic[2] = {0, 0};
    char title[SAV_TITLE_SIZE] = {};
    u32 blockCount = 0;
    u32 blockOffsets[SAV_BLOCK_COUNT] = {};
    u32 blockLengths[SAV_BLOCK_COUNT] = {};
    u32 entryPositions[SAV_BLOCK_COUNT] = {};

    // The cache: a window of the file from cacheStart, cacheUsed bytes of it
    // valid; position is the stream's logical position.
    u8* cache = nullptr;
    u32 cacheSize = 0;
    u32 cacheStart = 0;
    u32 cacheUsed = 0;
    u32 position = 0;

    // Fields saved with held write errors, not yet written.
    std::vector<u8> gathered;
};
