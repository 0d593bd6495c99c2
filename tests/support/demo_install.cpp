#include "tests/support/demo_install.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tools/demo/demo_data.h"

namespace {

struct SharedInstallation {
    std::string path;
    pid_t owner = 0;

    SharedInstallation() {
        // Under CTest the run's one installation, written by torv-mkdemo
        // before the first test starts.
        if (const char* run = std::getenv(TEST_DEMO_ENV); run && *run) {
            path = run;
            if (!std::filesystem::is_regular_file(std::filesystem::path(path) / DEMO_PACK))
                throw std::runtime_error(std::string(TEST_DEMO_ENV) + "=" + path + " holds no " +
                                         DEMO_PACK);
            return;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "torv-demo-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
        owner = ::getpid();
        std::string error;
        if (!Demo_Write_Installation(path, &error)) {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
            throw std::runtime_error("cannot write the demo installation: " + error);
        }
    }
    // A forked child that ends through exit() runs this too; only the
    // process that made the folder removes it (none when it was given).
    ~SharedInstallation() {
        if (owner == 0 || ::getpid() != owner) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& Shared_Installation() {
    static SharedInstallation installation;
    return installation.path;
}

}  // namespace

void Copy_Demo_Installation(const std::string& dir) {
    std::filesystem::create_directories(dir);
    std::filesystem::copy(Shared_Installation(), dir,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}
