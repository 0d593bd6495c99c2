/*
 * Serialises the two result structures field by field into records of constant size. Texts are cut
 * or zero-padded to their widths and absent entries are filled with zeros, so each field keeps its
 * offset whatever the content.
 */
#include "tools/formats/game_result_writer.h"

#include "tools/formats/byte_writer.h"

namespace {

constexpr std::size_t ENTRIES = 8;
constexpr std::size_t NAME = 16;
constexpr std::size_t TEXT = 20;
constexpr std::size_t VERSION = 36;

// A text field holds at most width - 1 bytes and its zero.
void Text(ByteWriter& w, const std::string& text, std::size_t width) {
    w.fixed(text.substr(0, width - 1), width);
}

}  // namespace

std::vector<std::uint8_t> Game_Result_Record(const GameResultFields& f) {
    ByteWriter w;
    w.u8(f.kind);
    Text(w, f.gameTypeText, TEXT);
    w.u16(static_cast<std::uint16_t>(f.entries.size()));
    for (std::size_t i = 0; i < ENTRIES; ++i) {
        // An unused slot still takes its 36 bytes, which keeps the time words at offset 1 + 20 + 2
        // + 8 * 36 = 311.
        if (i >= f.entries.size()) {
            w.zeros(NAME + TEXT);
            continue;
        }
        // The name may use all 16 bytes, so it does not go through Text, which would hold back the
        // last one for a zero.
        w.fixed(f.entries[i].name, NAME);
        Text(w, f.entries[i].teamText, TEXT);
    }
    for (std::uint16_t word : f.time) w.u16(word);
    Text(w, f.nationText, TEXT);
    Text(w, f.version, VERSION);
    w.i32(f.ratingChange);
    return w.data();
}

std::vector<std::uint8_t> Rating_Details_Record(const RatingDetailsFields& f) {
    ByteWriter w;
    // Nine fields of four bytes make the 36-byte record.
    w.i32(f.ownAverage).i32(f.opponentAverage).i32(f.rating).i32(f.sessionValue);
    w.f32(f.expected).f32(f.k).i32(f.wins).i32(f.losses).i32(f.games);
    return w.data();
}
