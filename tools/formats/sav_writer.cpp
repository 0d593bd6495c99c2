/*
 * Gathers pieces in call order and makes the file only when str() runs. The body is built first,
 * because an entry needs its block's final place, and the header is then put in front. Entries set
 * by hand win over computed ones, whether set before or after the block. The free functions work
 * on the finished bytes.
 */
#include "tools/formats/sav_writer.h"

#include "tools/formats/byte_writer.h"

SavWriter& SavWriter::words(std::uint32_t first, std::uint32_t second) {
    first_ = first;
    second_ = second;
    return *this;
}

SavWriter& SavWriter::title(const std::string& text) {
    title_ = text;
    return *this;
}

SavWriter& SavWriter::block(std::uint32_t id, const std::string& content) {
    pieces_.push_back({true, id, content});
    return *this;
}

SavWriter& SavWriter::raw(const std::string& bytes) {
    pieces_.push_back({false, 0, bytes});
    return *this;
}

// The slot is the id divided by 1000, so 6000 gives the last one, 6. The id must be below 7000.
SavWriter& SavWriter::entry(std::uint32_t id, std::uint32_t offset, std::uint32_t length) {
    manual_[id / 1000] = true;
    manualEntries_[id / 1000] = {offset, length};
    return *this;
}

std::string SavWriter::str() const {
    std::array<SavEntry, 7> entries{};
    ByteWriter body;
    for (const Piece& p : pieces_) {
        // Offsets count from the file's start: the first block lies at 324, and with 10 content
        // bytes after its id word the next piece starts at 338.
        auto at = static_cast<std::uint32_t>(SAV_FILE_HEADER_SIZE + body.size());
        if (p.isBlock) {
            body.u32(p.id);
            // A block with a higher id still goes into the body but gets no entry. When an id
            // repeats, the later block's place stands.
            if (p.id / 1000 < entries.size())
                entries[p.id / 1000] = {at, static_cast<std::uint32_t>(4 + p.bytes.size())};
        }
        body.bytes(p.bytes);
    }
    ByteWriter out;
    // These fields take 4 + 4 + 256 + 4 = 268 bytes; seven entries of 8 bytes bring the header to
    // 324.
    out.u32(first_).u32(second_).fixed(title_, 256).u32(7);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const SavEntry& e = manual_[k] ? manualEntries_[k] : entries[k];
        out.u32(e.offset).u32(e.length);
    }
    return out.str() + body.str();
}

bool SavWriter::save(const std::string& path) const {
    ByteWriter out;
    out.bytes(str());
    return out.save(path);
}

// Bytes past the end of the file count as 0.
std::uint32_t Sav_Read_U32(const std::string& file, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && offset + i < file.size(); ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[offset + i])) << (8 * i);
    return v;
}

// Overwrites in place and never grows the file, so all four bytes must already exist.
void Sav_Patch_U32(std::string& file, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<char>(value >> (8 * i));
}

SavEntry Sav_Read_Entry(const std::string& file, std::uint32_t id) {
    std::size_t at = 268 + 8 * (id / 1000);
    return {Sav_Read_U32(file, at), Sav_Read_U32(file, at + 4)};
}
