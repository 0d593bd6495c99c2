// The registry store, the single-instance lock, Winsock start and the x87
// control word.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fpu.h"
#include "platform/gdi_font.h"
#include "platform/instance_mutex.h"
#include "platform/registry.h"
#include "platform/winsock.h"
#include "tests/support/temp_dir.h"

namespace {

// Gives each test a fresh temporary folder and points TORV_REGISTRY at a file inside it, so the
// tests share no keys.
class RegistryStore : public ::testing::Test {
  protected:
    void SetUp() override { setenv("TORV_REGISTRY", dir.file("cfg/torv/registry").c_str(), 1); }
    void TearDown() override { unsetenv("TORV_REGISTRY"); }
    TempDir dir;
};

TEST_F(RegistryStore, KeysAndValuesSurviveInTheFile) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, 1u);
    const u32 one = 1;
    const char text[] = "/opt/torv\tx";  // a tab inside a value is kept (hex)
    ASSERT_EQ(RegSetValueExA(key, "Installed", 0, REG_DWORD, reinterpret_cast<const u8*>(&one), 4),
              ERROR_SUCCESS);
    // sizeof counts the closing zero, so 12 bytes are stored and the hex form in the file ends in
    // 00.
    ASSERT_EQ(RegSetValueExA(key, "ExeDir", 0, REG_EXPAND_SZ, reinterpret_cast<const u8*>(text),
                             sizeof text),
              ERROR_SUCCESS);
    // Tabs separate the fields of a line in the file, so a name holding one is refused, whereas a
    // value can fall back to hex.
    EXPECT_EQ(RegSetValueExA(key, "bad\tname", 0, REG_DWORD, reinterpret_cast<const u8*>(&one), 4),
              ERROR_ACCESS_DENIED);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, size = 4;
    u32 value = 0;
    ASSERT_EQ(
        RegQueryValueExA(key, "Installed", nullptr, &type, reinterpret_cast<u8*>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 1u);
    char back[64];
    size = 4;
    // A buffer of 4 is too small for the 12 bytes: the call fails but puts the needed length in
    // size, which must be set anew before the next query because it is both input and output.
    EXPECT_EQ(RegQueryValueExA(key, "ExeDir", nullptr, &type, reinterpret_cast<u8*>(back), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof text);
    size = sizeof back;
    ASSERT_EQ(RegQueryValueExA(key, "ExeDir", nullptr, &type, reinterpret_cast<u8*>(back), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_STREQ(back, text);
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    // Readable: numbers and plain texts as such, the text with a tab as bytes.
    const std::string file = dir.read("cfg/torv/registry");
    // After the value name come the type number (4 for REG_DWORD, 2 for REG_EXPAND_SZ) and the
    // data, marked d: for decimal or x: for hex bytes.
    EXPECT_NE(file.find("\tInstalled\t4\td:1\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\tExeDir\t2\tx:2f6f70742f746f7276097800\n"), std::string::npos) << file;
}

TEST_F(RegistryStore, DamagedLinesAreSkipped) {
    // A has seven hex digits, which make no whole number of bytes; garbage has no fields; C's
    // number exceeds the 32-bit limit of 4294967295. B is sound and comes last, which shows that
    // reading goes on past each bad line.
    dir.write("cfg/torv/registry",
              "K\tHKEY_LOCAL_MACHINE\\K\nV\tHKEY_LOCAL_MACHINE\\K\tA\t4\tx:0100000\ngarbage\n"
              "V\tHKEY_LOCAL_MACHINE\\K\tC\t4\td:99999999999\n"
              "V\tHKEY_LOCAL_MACHINE\\K\tB\t4\td:2\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "K", 0, KEY_READ, &key), ERROR_SUCCESS);
    u32 v = 0;
    DWORD size = 4;
    for (const char* bad : {"A", "C"})
        EXPECT_EQ(RegQueryValueExA(key, bad, nullptr, nullptr, reinterpret_cast<u8*>(&v), &size),
                  ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "B", nullptr, nullptr, reinterpret_cast<u8*>(&v), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(v, 2u);
    RegCloseKey(key);
}

TEST(InstanceMutex, ASecondHolderSeesItAndAKilledHolderLeavesItFree) {
    TempDir dir;
    setenv("TORV_RUNTIME_DIR", dir.path().c_str(), 1);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        HANDLE m = CreateMutexA(nullptr, 0, "torv ashfall");
        char c = (m && GetLastError() == 0) ? 'y' : 'n';
        // The byte goes out only after CreateMutexA, so the parent's read waits until the child
        // holds the name.
        if (write(ready[1], &c, 1) != 1) _exit(1);
        // Keeps the lock held until SIGKILL, which runs no clean-up code in the child; the kernel
        // alone must free the name.
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    HANDLE second = CreateMutexA(nullptr, 0, "torv ashfall");
    ASSERT_NE(second, nullptr);
    // A taken name still yields a handle; only the last error tells this from a first holder.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ReleaseMutex(second);

    kill(child, SIGKILL);
    // kill returns without waiting for the death, so reaping the child first makes sure its hold
    // is gone before the third try.
    waitpid(child, nullptr, 0);
    HANDLE third = CreateMutexA(nullptr, 0, "torv ashfall");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    // Released, the name is free again within the process too.
    ReleaseMutex(third);
    HANDLE fourth = CreateMutexA(nullptr, 0, "torv ashfall");
    EXPECT_EQ(GetLastError(), 0u);
    ReleaseMutex(fourth);
    EXPECT_EQ(Mutex_Lock_Path("torv ashfall"), dir.path() + "/torv-torv_ashfall.lock");
    unsetenv("TORV_RUNTIME_DIR");
    close(ready[0]);
    close(ready[1]);
}

// Without a runtime folder the lock lies in a folder of the user's own,
// made private when missing, never under a fixed name in a shared folder.
TEST(InstanceMutex, WithoutARuntimeFolderTheLockIsTheUsersOwn) {
    TempDir home, cache;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied at once, since changing the environment may invalidate the pointer getenv returned.
    const std::string runtime = saved ? saved : "";
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TORV_RUNTIME_DIR");
    const char* savedHome = std::getenv("HOME");
    const std::string oldHome = savedHome ? savedHome : "";
    setenv("HOME", home.path().c_str(), 1);
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const std::string oldCache = savedCache ? savedCache : "";
    const struct {
        const char* cacheHome;
        std::string folder;
    } cases[] = {
        {nullptr, home.file(".cache/torv")},
        {"relative/cache", home.file(".cache/torv")},  // not a folder name the user set
        {cache.path().c_str(), cache.file("torv")},
    };
    // The first two cases share a folder, so the second finds it already made. The mode is checked
    // after CreateMutexA, since taking the lock needs the folder to exist.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        if (c.cacheHome)
            setenv("XDG_CACHE_HOME", c.cacheHome, 1);
        else
            unsetenv("XDG_CACHE_HOME");
        EXPECT_EQ(Mutex_Lock_Path("torv ashfall"), c.folder + "/torv-torv_ashfall.lock");
        HANDLE m = CreateMutexA(nullptr, 0, "torv ashfall");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(GetLastError(), 0u);
        struct stat st {};
        ASSERT_EQ(stat(c.folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, getuid());
        ReleaseMutex(m);
    }
    // A link put where the lock file goes is not followed.
    unsetenv("XDG_CACHE_HOME");
    const std::string lock = Mutex_Lock_Path("linked");
    // The link's target does not exist, so opening through it would create elsewhere; both the
    // null handle and the absent file are checked.
    ASSERT_EQ(symlink(cache.file("elsewhere").c_str(), lock.c_str()), 0);
    EXPECT_EQ(CreateMutexA(nullptr, 0, "linked"), nullptr);
    EXPECT_FALSE(cache.exists("elsewhere"));
    if (oldHome.empty())
        unsetenv("HOME");
    else
        setenv("HOME", oldHome.c_str(), 1);
    if (!runtime.empty()) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (!oldCache.empty()) setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
}

TEST(Winsock, StartsCountAndOldVersionsAreRefused) {
    WSADATA data{};
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 0), &data), WSAVERNOTSUPPORTED);
    // Counts are compared with this starting value, so earlier starts in the process do not
    // matter.
    const int before = Winsock_Start_Count();
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    EXPECT_EQ(Winsock_Start_Count(), before + 1);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(Winsock_Start_Count(), before);
}

TEST(Fpu, ControlWordRoundTripsAndGovernsLongDouble) {
    const u16 saved = Fpu_Get_Control_Word();
    // Zero in the precision field selects 24-bit results. The exception masks are set because 1/3
    // is inexact and would otherwise be able to trap.
    Fpu_Set_Control_Word(static_cast<u16>((saved & ~FPU_PRECISION_MASK) | FPU_EXCEPTION_MASKS));
    EXPECT_EQ(Fpu_Get_Control_Word() & FPU_PRECISION_MASK, 0);
    // volatile keeps the division at run time, under the control word just loaded, instead of
    // letting the compiler work it out.
    volatile long double third = 1.0L;
    third = third / 3.0L;
    // Single precision: the quotient has no more than 24 significant bits.
    EXPECT_EQ(static_cast<long double>(static_cast<float>(third)), third);
    Fpu_Set_Control_Word(saved);
    EXPECT_EQ(Fpu_Get_Control_Word(), saved);
    volatile long double full = 1.0L;
    full = full / 3.0L;
    // Holds only if the saved word has more than single precision.
    EXPECT_NE(static_cast<long double>(static_cast<float>(full)), full);
}

}  // namespace
