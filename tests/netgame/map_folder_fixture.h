// A game installation in a temporary folder (the test runs inside it, with
// its "Map" folder) and the user's data folder beside it, where maps
// received from other machines go.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/lowio.h"
#include "tests/support/temp_dir.h"

namespace map_test {

// Bytes that differ from place to place, so a misplaced chunk shows.
inline std::string Map_Bytes(std::size_t n, u32 seed = 1) {
    std::string s(n, '\0');
    u32 x = seed;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return s;
}

class MapFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::make_unique<TempDir>(true);
        std::filesystem::create_directories(dir->file("Map"));
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedData = old, hadData = true;
        setenv("XDG_DATA_HOME", dir->file("data").c_str(), 1);
    }
    void TearDown() override {
        Find_Maps_In_User_Data(false);
        if (hadData)
            setenv("XDG_DATA_HOME", savedData.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        dir.reset();
    }

    // The folder received maps go to, relative to the temporary folder.
    static std::string Received(const std::string& name) { return "data/torv/Map/" + name; }

    // Every file under the temporary folder, relative to it, in name order.
    std::vector<std::string> All_Files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir->path()))
            if (e.is_regular_file())
                out.push_back(std::filesystem::relative(e.path(), dir->path()).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::unique_ptr<TempDir> dir;
    std::string savedData;
    bool hadData = false;
};

}  // namespace map_test
