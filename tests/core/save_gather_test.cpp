// Saving with held write errors gathers the fields and writes them in large
// pieces: the file is the same byte for byte as field-by-field writing gives,
// and a failed write shows in the error at the same point of the save as a
// write of each field on its own would show it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "core/save/save_load_manager.h"
#include "tests/core/standin_world.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int FIELDS = 6000;
constexpr int CHECK_EVERY = 250;
constexpr u32 BIG_FIELD = 100000;  // larger than what is gathered at once

// What a save showed: the error at checkpoints (and at its end), and the
// position at others.
struct Seen {
    std::vector<i32> errors;
    std::vector<i32> tells;
    bool everyStepSucceeded = true;
};

// Two blocks of many small fields of every width, a field larger than the
// gathering, a text, and the entries patched at each block's end. With
// checkEach, every field is flushed on its own: the way of writing before
// fields were gathered.
Seen Save_Script(const char* name, bool hold, bool checkEach) {
    SaveLoadManager s;
    Seen seen;
    if (s.Open4Save(name) != 1) return seen;
    s.HoldWriteErrors(hold);
    std::vector<u8> big(BIG_FIELD);
    for (u32 i = 0; i < BIG_FIELD; ++i) big[i] = static_cast<u8>(i * 7 + 3);
    u8 field[12];
    auto step = [&](i32 result) { seen.everyStepSucceeded &= result == 1; };
    for (i32 id : {1000, 3000}) {
        step(s.BeginBlock(id));
        for (int i = 0; i < FIELDS; ++i) {
            const u32 v = static_cast<u32>(i + id) * 2654435761u;
            for (int k = 0; k < 12; ++k) field[k] = static_cast<u8>(v >> (k % 4 * 8));
            switch (i % 4) {
                case 0:
                    step(s.SL1(field));
                    break;
                case 1:
                    step(s.SL2(field));
                    break;
                case 2:
                    step(s.SL4(field));
                    break;
                default:
                    step(s.SL12(field));
                    break;
            }
            if (checkEach) s.Flush();
            if (i % CHECK_EVERY == 0) seen.tells.push_back(s.Tell());
            if (i % CHECK_EVERY == CHECK_EVERY / 2) seen.errors.push_back(s.Error());
        }
        step(s.SLBytes(big.data(), BIG_FIELD));
        seen.errors.push_back(s.Error());
        char text[] = "gathered";
        step(s.SLString(text, sizeof text));
        step(s.EndBlock());
        seen.errors.push_back(s.Error());
    }
    s.Close();
    seen.errors.push_back(s.Error());
    return seen;
}

std::string Text(const std::vector<i32>& values) {
    std::string out;
    for (i32 v : values) out += std::to_string(v) + " ";
    return out;
}

class SaveGather : public ::testing::Test {
  protected:
    void SetUp() override { standin::Start(); }
    TempDir dir{true};
};

TEST_F(SaveGather, GatheredFieldsMakeTheSameFile) {
    const Seen plain = Save_Script("PLAIN", false, false);
    const Seen own = Save_Script("OWN", true, true);
    const Seen gathered = Save_Script("GATHERED", true, false);
    EXPECT_TRUE(gathered.everyStepSucceeded);
    EXPECT_EQ(gathered.tells, plain.tells);
    EXPECT_EQ(gathered.errors, plain.errors);
    const std::string bytes = dir.read("PLAIN.SAV");
    EXPECT_GT(bytes.size(), 2 * BIG_FIELD);
    EXPECT_EQ(dir.read("OWN.SAV"), bytes);
    EXPECT_EQ(dir.read("GATHERED.SAV"), bytes);
}

// The file may not grow past a limit that falls right after the header, among the
// small fields on either side of a gathering's size, or inside the large
// field; the save still runs to its end, and each checkpoint sees the error
// exactly when field-by-field writing saw it.
TEST_F(SaveGather, AFailedWriteShowsWhereItsOwnWriteWould) {
    for (rlim_t limit : {400, 2000, 65540, 80000, 150000, 250000}) {
        SCOPED_TRACE(testing::Message() << "limit " << limit);
        ChildResult r = Run_In_Child([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit cap{limit, limit};
            setrlimit(RLIMIT_FSIZE, &cap);
            const Seen own = Save_Script("OWN", true, true);
            const Seen gathered = Save_Script("GATHERED", true, false);
            std::printf("%s\n%s\n%d\n", Text(own.errors).c_str(), Text(gathered.errors).c_str(),
                        gathered.everyStepSucceeded ? 1 : 0);
        });
        ASSERT_TRUE(r.exited) << r.err;
        const std::size_t first = r.out.find('\n');
        const std::size_t second = r.out.find('\n', first + 1);
        ASSERT_NE(second, std::string::npos) << r.out << r.err;
        const std::string own = r.out.substr(0, first);
        EXPECT_EQ(r.out.substr(first + 1, second - first - 1), own);
        EXPECT_EQ(r.out.substr(second + 1), "1\n");
        EXPECT_EQ(own.substr(own.size() - 2), std::to_string(SL_ERROR_WRITE) + " ");
    }
}

}  // namespace
