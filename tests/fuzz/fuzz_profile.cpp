// Loads arbitrary bytes as the user profile; what loads is saved again and
// must load back to the same image.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/credential_store.h"
#include "screens/profile/user_profile.h"
#include "tests/fuzz/fuzz_work_dir.h"

namespace {

// The run's scratch folder, removed when the run ends.
struct Scratch {
    std::string path = fuzz::Make_Work_Dir("profile");
};

std::string Read_All(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    const std::string& folder = scratch.path;
    static MemoryCredentialStore store;
    Set_Credential_Store(&store);
    const std::string in = folder + "/IN.usr";
    std::FILE* f = std::fopen(in.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();

    auto profile = std::make_unique<UserProfile>();
    profile->Init();
    if (!profile->Load(in.c_str())) return 0;
    // What loaded fits the image: it saves, and loads back unchanged.
    if (!profile->Save((folder + "/A").c_str())) std::abort();
    auto again = std::make_unique<UserProfile>();
    again->Init();
    if (!again->Load((folder + "/A").c_str()) || !again->Save((folder + "/B").c_str()))
        std::abort();
    if (Read_All(folder + "/A.usr") != Read_All(folder + "/B.usr")) std::abort();
    return 0;
}
