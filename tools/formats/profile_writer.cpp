/*
 * Lays the whole profile out in memory, then forces it to the wanted length; saving writes exactly
 * those bytes.
 */
#include "tools/formats/profile_writer.h"

#include "tools/formats/byte_writer.h"

std::vector<std::uint8_t> Write_Profile(const ProfileFile& f) {
    // The counts stand in the same order as the lists are written below, and the two must stay in
    // step. Overriding words replace only the header: the lists are still written in full, and the
    // count byte follows the number of words given.
    std::vector<std::int32_t> words = f.headerWords.value_or(std::vector<std::int32_t>{
        static_cast<std::int32_t>(f.extra.size()), static_cast<std::int32_t>(f.addresses.size()),
        static_cast<std::int32_t>(f.sparePairs.size()), static_cast<std::int32_t>(f.phones.size()),
        static_cast<std::int32_t>(f.spareNames.size()), static_cast<std::int32_t>(f.names.size()),
        static_cast<std::int32_t>(f.progress.size())});
    ByteWriter w;
    // Without an override the size word equals the final length, not the number of bytes the
    // fields take.
    w.u8(f.version).u32(f.sizeWord.value_or(f.length));
    w.u8(static_cast<std::uint8_t>(words.size()));
    for (std::int32_t word : words) w.i32(word);
    for (const ProfileExtraRow& e : f.extra)
        w.fixed(e.a, PROFILE_FIELD_BYTES)
            .fixed(e.b, PROFILE_FIELD_BYTES)
            .fixed(e.c, PROFILE_FIELD_BYTES)
            .u8(e.x)
            .u8(e.y)
            .fixed(e.d, PROFILE_FIELD_BYTES);
    for (const auto* list : {&f.addresses, &f.sparePairs, &f.phones})
        for (const ProfilePair& p : *list)
            w.fixed(p.first, PROFILE_FIELD_BYTES).fixed(p.second, PROFILE_FIELD_BYTES);
    for (const auto* list : {&f.spareNames, &f.names})
        for (const std::string& text : *list) w.fixed(text, PROFILE_FIELD_BYTES);
    for (std::int32_t progress : f.progress) w.i32(progress);
    for (std::int32_t option : f.options) w.i32(option);
    std::vector<std::uint8_t> bytes = w.data();
    // Works both ways: a length of 10 keeps just the first ten bytes, and a longer one is filled
    // up with zeros.
    bytes.resize(f.length, 0);
    return bytes;
}

bool Save_Profile(const ProfileFile& file, const std::string& path) {
    ByteWriter w;
    const std::vector<std::uint8_t> bytes = Write_Profile(file);
    w.bytes(bytes.data(), bytes.size());
    return w.save(path);
}
