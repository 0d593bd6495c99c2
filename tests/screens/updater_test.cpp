// The updater comes from the installation's settings and gets the update
// server's dotted address as its one argument, untouched by any shell.
#include "screens/frame/updater.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/shell/startup.h"
#include "platform/registry.h"
#include "tests/support/temp_dir.h"

namespace {

// Starts a real script through the updater setting and reads back what it received. SetUp points
// TORV_REGISTRY at a file in the test's own temporary folder, Set_Path stores the program's path,
// and Start_Updater launches it. The script runs as a separate process, so Argument_Written has to
// wait for the files it leaves.
class Updater : public ::testing::Test {
  protected:
    void SetUp() override { setenv("TORV_REGISTRY", dir.file("registry").c_str(), 1); }
    void TearDown() override { unsetenv("TORV_REGISTRY"); }
    void Set_Path(const std::string& path) const {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size counts the terminating null, as REG_SZ data requires.
        ASSERT_EQ(RegSetValueExA(key, UPDATER_PATH_VALUE, 0, REG_SZ,
                                 reinterpret_cast<const u8*>(path.c_str()),
                                 static_cast<DWORD>(path.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // What the updater wrote, once it has written it.
    std::string Argument_Written() const {
        // Polls for about 5 seconds, 500 times 10 ms. The script creates done after arg, so arg is
        // complete once done exists.
        for (int i = 0; i < 500 && !dir.exists("done"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Reaps children that have ended, without blocking on one still running.
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        return dir.exists("done") ? dir.read("arg") : "(not run)";
    }
    TempDir dir;
};

TEST_F(Updater, StartsTheProgramOfTheSettingWithTheAddress) {
    // A shell given this name would split it at the semicolon and the spaces, so the script runs
    // only if the path is passed on whole.
    const std::string script = dir.file("upd; echo x.sh");
    dir.write("upd; echo x.sh",
              "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > \"$(dirname \"$0\")/arg\"\n"
              "touch \"$(dirname \"$0\")/done\"\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    Set_Path(script);
    EXPECT_EQ(Updater_Path(), script);
    EXPECT_EQ(Start_Updater("10.0.1.2"), 1);
    EXPECT_EQ(Argument_Written(), "10.0.1.2|1");
}

TEST_F(Updater, CannotStartWithoutAUsableProgram) {
    EXPECT_EQ(Updater_Path(), "");
    EXPECT_EQ(Start_Updater("10.0.1.2"), 0);
    Set_Path(dir.file("missing"));
    EXPECT_EQ(Start_Updater("10.0.1.2"), 0);
}

}  // namespace
