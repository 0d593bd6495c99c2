// Saved-game files (.SAV) for fixtures: the 324-byte header with its seven
// block entries, then blocks (each its id word and content) and bytes outside
// any block, in the order added. Entries, magic words and the title can be set
// by hand to make broken files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t SAV_FILE_MAGIC = 595;
constexpr std::size_t SAV_FILE_HEADER_SIZE = 324;

struct SavEntry {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

class SavWriter {
  public:
    SavWriter& words(std::uint32_t first, std::uint32_t second);
    SavWriter& title(const std::string& text);
    // A block with its id word and content; its entry follows its place.
    SavWriter& block(std::uint32_t id, const std::string& content);
    // Bytes outside any block.
    SavWriter& raw(const std::string& bytes);
    // Sets an entry by hand (id 0, 1000, ... 6000), over what the blocks give.
    SavWriter& entry(std::uint32_t id, std::uint32_t offset, std::uint32_t length);

    std::string str() const;
    bool save(const std::string& path) const;

  private:
    struct Piece {
        bool isBlock;
        std::uint32_t id;
        std::string bytes;
    };
    std::uint32_t first_ = SAV_FILE_MAGIC;
    std::uint32_t second_ = SAV_FILE_MAGIC;
    std::string title_ = "TEST SAV FILE";
    std::vector<Piece> pieces_;
    std::array<bool, 7> manual_{};
    std::array<SavEntry, 7> manualEntries_{};
};

// Reading back a written file: the entry of a block id, and a u32 at an offset.
SavEntry Sav_Read_Entry(const std::string& file, std::uint32_t id);
std::uint32_t Sav_Read_U32(const std::string& file, std::size_t offset);
void Sav_Patch_U32(std::string& file, std::size_t offset, std::uint32_t value);
