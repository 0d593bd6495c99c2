// For fuzz targets of game loaders: a fatal report counts as the input's
// rejection. The report throws out of the loader instead of ending the
// process, and the loaders work inside a folder of their own.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "tests/fuzz/fuzz_work_dir.h"

namespace fuzz {

struct Rejected {};

// The report's dump is already written: it goes, so the next report finds
// the first dump name free again.
inline void Throw_Rejected(i32, const char*) {
    unlink("ABORT000.TXT");
    throw Rejected{};
}

// The report is thrown from the point where it would be sent, before its
// box and its wait.
inline void Reject_On_Fatal_Report() {
    Fatal_Report_Hooks.sendErrorReport = Throw_Rejected;
}

// Loaders below the shell stop through the system error hook instead.
[[noreturn]] inline void Throw_Rejected_Code(i32) {
    throw Rejected{};
}

inline void Reject_On_System_Error() {
    System_Error_Msg_Hook = Throw_Rejected_Code;
}

// The input as the file a loader opens.
inline void Write_Input(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Enters the folder for one input; libFuzzer reads its corpus folders by
// relative path, so the working folder is restored before returning.
class InDir {
  public:
    explicit InDir(const std::string& dir) {
        if (!getcwd(previous_, sizeof previous_) || chdir(dir.c_str()) != 0) std::abort();
    }
    ~InDir() {
        if (chdir(previous_) != 0) std::abort();
    }
    InDir(const InDir&) = delete;
    InDir& operator=(const InDir&) = delete;

  private:
    char previous_[4096];
};

}  // namespace fuzz
