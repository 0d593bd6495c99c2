// The scratch folder of a fuzz target: made once a process in the temporary
// folder and removed with everything in it when the process ends through
// exit(), as libFuzzer ends once its time or its runs are used up.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fuzz {

inline std::string Make_Work_Dir(const char* tag) {
    struct Made {
        std::vector<std::string> folders;
        ~Made() {
            std::error_code ignored;
            for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
        }
    };
    static Made made;
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) /
                           ("torv-fuzz-" + std::string(tag) + "-XXXXXX"))
                              .string();
    if (error || !mkdtemp(pattern.data())) std::abort();
    made.folders.push_back(pattern);
    return pattern;
}

}  // namespace fuzz
