// The tests that build a real battle's saved game also write it out as a
// seed of the load fuzz target when TORV_FUZZ_SEEDS names a folder: the
// seeds in tests/fuzz/corpus/gameload are made by running those tests with
//   TORV_FUZZ_SEEDS=tests/fuzz/corpus
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_support {

// Writes bytes as SEEDS/target/name when the variable is set; false only
// when it is set and the file cannot be written.
inline bool Keep_Fuzz_Seed(const char* target, const std::string& name, const std::string& bytes) {
    const char* seeds = std::getenv("TORV_FUZZ_SEEDS");
    if (!seeds || !*seeds) return true;
    std::ofstream out(std::string(seeds) + "/" + target + "/" + name,
                      std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace test_support
