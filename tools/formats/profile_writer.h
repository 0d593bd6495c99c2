// The user profile file (versions 4 and 5), field by field: the counts in the
// header, each list's 20-byte text fields, the progress and option words,
// zero bytes up to the image size. Damaged files for the reader's tests come
// from the overrides.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screens/profile/profile_layout.h"

struct ProfileExtraRow {
    std::string a, b, c;
    std::uint8_t x = 0, y = 0;
    std::string d;
};

struct ProfilePair {
    std::string first, second;
};

struct ProfileFile {
    std::uint8_t version = PROFILE_VERSION;
    std::vector<ProfileExtraRow> extra;
    // address, name
    std::vector<ProfilePair> addresses;
    std::vector<ProfilePair> sparePairs;
    // name, number
    std::vector<ProfilePair> phones;
    std::vector<std::string> spareNames;
    std::vector<std::string> names;
    std::vector<std::int32_t> progress = std::vector<std::int32_t>(PROFILE_CAMPAIGNS, -1);
    std::array<std::int32_t, PROFILE_OPTIONS> options = {0,   0,   0,   1042, 168, 0,
                                                         170, 255, 255, 1,    0};

    // Overrides: header words in place of the list sizes, the file's length
    // (zero-padded or cut), and a size word other than that length.
    std::optional<std::vector<std::int32_t>> headerWords;
    std::uint32_t length = PROFILE_IMAGE_SIZE;
    std::optional<std::uint32_t> sizeWord;
};

std::vector<std::uint8_t> Write_Profile(const ProfileFile& file);
bool Save_Profile(const ProfileFile& file, const std::string& path);
