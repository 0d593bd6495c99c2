/*
 * Reads a file block by block and folds its shifted bytes into one 32-bit sum, which Sum_Block
 * carries from block to block and lets wrap on overflow.
 */
#include "netgame/mapxfer/file_checksum.h"

#include "engine/files/file_layer.h"

namespace {

constexpr u32 WHOLE_BLOCK_SHIFTS = 22;
constexpr u32 LAST_BLOCK_SHIFTS = 23;

u32 Sum_Block(u32 sum, const u8* bytes, i32 n, u32 shifts) {
    // The index restarts with each block: byte 22 is shifted by 0 in a whole block but by 22 in
    // the last partial one.
    for (i32 i = 0; i < n; ++i) sum += static_cast<u32>(bytes[i]) << (static_cast<u32>(i) % shifts);
    return sum;
}

}  // namespace

u32 FileChecksum(const char* name) {
    if (!name || !*name) return 0;
    const FileHandle file = Open_File(name, nullptr);
    if (file < 0) return 0;
    const i32 length = File_Length(file);
    if (length <= 0) {
        Close_File(file);
        return 0;
    }
    u8 block[FILE_CHECKSUM_BLOCK];
    u32 sum = FILE_CHECKSUM_START;
    // A length of 5000 gives two whole blocks and a rest of 184; an exact multiple of 2408 has no
    // partial block.
    const i32 whole = length / FILE_CHECKSUM_BLOCK;
    const i32 rest = length % FILE_CHECKSUM_BLOCK;
    for (i32 b = 0; b < whole; ++b) {
        if (Read_File_Any(file, block, FILE_CHECKSUM_BLOCK) != FILE_CHECKSUM_BLOCK) {
            Close_File(file);
            return 0;
        }
        sum = Sum_Block(sum, block, FILE_CHECKSUM_BLOCK, WHOLE_BLOCK_SHIFTS);
    }
    if (rest > 0) {
        if (Read_File_Any(file, block, static_cast<u32>(rest)) != rest) {
            Close_File(file);
            return 0;
        }
        sum = Sum_Block(sum, block, rest, LAST_BLOCK_SHIFTS);
    }
    Close_File(file);
    return sum;
}
