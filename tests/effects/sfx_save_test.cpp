// Saving and loading the screen effects: a whole game with instances and
// controllers running comes back byte for byte with its due ticks, and every
// damaged field of the effect table, a start record or a controller fails
// the load.
#include <string>
#include <utility>

#include "core/save/game_save.h"
#include "core/save/save_hooks.h"
#include "tests/effects/sfx_fixture.h"
#include "tests/support/temp_dir.h"

namespace sfx_test {
namespace {

// Every task but the start task by its job id and due tick, in ring order.
std::vector<std::pair<i32, u32>> Ring() {
    std::vector<std::pair<i32, u32>> ring;
    Task* t = MajorScheduler->head;
    for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next)
        ring.push_back({Job_Id_Of(t->job), t->due});
    return ring;
}

void Poke32(std::string& bytes, std::size_t at, i32 v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(static_cast<u32>(v) >> (8 * i));
}

class SfxSave : public SfxBattle {
  protected:
    void SetUp() override {
        SfxBattle::SetUp();
        Use_Real_Starters();
        K2Object_Factories.MakeUnit = [](u16) -> K2Object* { return new Owner(); };
        lists = {
            Rows(Sfx_List(
                {SfxRow(SFX_TEXTURE_ANIM).owner(SFX_OWNER_THIS).loop(SFX_LOOP_TIME, 300).tex(4901),
                 SfxRow(SFX_KEY_ANIM).owner(SFX_OWNER_THIS).loop(SFX_LOOP_COUNT, 50).delay(4),
                 SfxRow(SFX_LIGHT).delay(200)})),
            Rows(Sfx_List({SfxRow(SFX_LIGHT).delay(150).pos(3, 4, 5)}))};
        Put_In_Code_Table({lists[0].data(), lists[1].data()});
    }
    // Resets the battle as the outer loop does before a load.
    void Reset_For_Load() {
        ResetMajorScheduler();
        FlushSFXTable();
        for (i32 i = 0; i < _gMaxInstances; ++i) delete InstTbl[i];
        Reset_Inst_Table();
        GameTick = 0;
    }
    // Saves the effect table alone and gives its bytes.
    std::string Table_Bytes() {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("TABLE.SAV").c_str()), 1);
        EXPECT_EQ(SLSFXTable(&s), 1);
        s.Close();
        return dir.read("TABLE.SAV");
    }
    i32 Load_Table(const std::string& bytes) {
        dir.write("TABLE.SAV", bytes);
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("TABLE.SAV").c_str()), 1);
        return SLSFXTable(&s);
    }
    TempDir dir{true};
    std::vector<std::vector<SFXDef>> lists;
};

TEST_F(SfxSave, GameWithEffectsRunningComesBackByteForByte) {
    auto* owner = new Owner(100, 120, 4);
    auto* other = new Owner(30, 40, 0);
    Create_SFX(lists[0].data(), owner);
    Create_SFX_Timed(lists[0].data(), other, 3);
    Create_SFX_AtTimed(lists[1].data(), Pack_XY(60, 70), 2, 40);
    Run(9);
    ASSERT_EQ(SFX_Table_Count, 3);
    const auto ring = Ring();
    ASSERT_EQ(GameSave("QUICK"), 1);
    const std::string saved = dir.read("QUICK.SAV");

    Reset_For_Load();
    ASSERT_EQ(GameLoadFile("QUICK"), 1);
    ASSERT_EQ(GameSave("AGAIN"), 1);
    EXPECT_EQ(dir.read("AGAIN.SAV"), saved);
    EXPECT_EQ(Ring(), ring);
    EXPECT_EQ(GameTick, 9u);

    // Each instance in its slot with its owner, row and first delay.
    ASSERT_EQ(SFX_Table_Count, 3);
    EXPECT_EQ(SFX_At(0)->owner, Index2Ptr(0));
    EXPECT_EQ(SFX_At(0)->row, 2);
    EXPECT_EQ(SFX_At(0)->list, lists[0].data());
    EXPECT_EQ(SFX_At(1)->owner, Index2Ptr(1));
    EXPECT_EQ(SFX_At(1)->firstDelay, 3);
    EXPECT_EQ(SFX_At(2)->owner, nullptr);
    EXPECT_EQ(SFX_At(2)->firstDelay, 40);
    EXPECT_EQ(SFX_At(2)->position, Pack_XY(60, 70));
    EXPECT_EQ(Index2Ptr(0)->GetRefCount(), 4);  // the instance and two controllers

    // The loaded battle runs on to its end, releasing every reference.
    Run(400);
    EXPECT_EQ(SFX_Table_Count, 0);
    EXPECT_EQ(Index2Ptr(0)->GetRefCount(), 1);
    EXPECT_EQ(Index2Ptr(1)->GetRefCount(), 1);
}

TEST_F(SfxSave, DamagedEffectTablesFailTheLoad) {
    auto* owner = new Owner(0, 0, 0);
    Create_SFX(lists[1].data(), owner);
    const std::string good = Table_Bytes();
    // The count, then slot 0: presence, owner, row, position, z, slot,
    // first delay, and the list's table, key and column.
    const std::size_t base = good.size() - (4 + 1 + 32 + (SFX_TABLE_CAPACITY - 1));
    struct Case {
        const char* what;
        std::size_t at;
        i32 value;
        int width;
    };
    const Case cases[] = {
        {"count above the capacity", 0, SFX_TABLE_CAPACITY + 1, 4},
        {"negative count", 0, -1, 4},
        {"count disagreeing with the slots", 0, 2, 4},
        {"presence byte", 4, 2, 1},
        {"owner naming nothing", 5, 77, 4},
        {"row past the list's end", 9, 1, 4},
        {"negative row", 9, -1, 4},
        {"slot field of another slot", 19, 6, 2},
    };
    ResetMajorScheduler();
    FlushSFXTable();
    for (const Case& c : cases) {
        std::string bad = good;
        if (c.width == 4) Poke32(bad, base + c.at, c.value);
        if (c.width == 2) bad[base + c.at] = static_cast<char>(c.value);
        if (c.width == 1) bad[base + c.at] = static_cast<char>(c.value);
        EXPECT_EQ(Load_Table(bad), 0) << c.what;
        FlushSFXTable();  // what was loaded before the damage goes cleanly
    }
    std::string noList = good;
    Poke32(noList, base + 29, 500);
    EXPECT_EQ(Fatal_Of([&] { Load_Table(noList); }), 621823);
    FlushSFXTable();

    ASSERT_EQ(Load_Table(good), 1);
    EXPECT_EQ(SFX_At(0)->owner, owner);
    // A table that is not empty takes no load.
    EXPECT_EQ(Load_Table(good), 0);
}

TEST_F(SfxSave, AnOwnerWithoutAnIndexCannotBeSaved) {
    auto* owner = new Owner(0, 0, 0);
    Create_SFX(lists[1].data(), owner);
    SFX_At(0)->owner = nullptr;
    auto* loose = new Owner();
    SFX_At(0)->owner = loose;
    EXPECT_EQ(Fatal_Of([&] { Table_Bytes(); }), 8912382);
    EXPECT_STREQ(SystemErrorText, "SFX::SL ERROR 0");
    SFX_At(0)->owner = owner;
    delete loose;
}

TEST_F(SfxSave, StartRecordsKeepTheirFieldsAndPlaceholders) {
    SFXStartInfo info{};
    info.owner = reinterpret_cast<K2Object*>(0x1234);
    info.rowIndex = 1;
    info.list = lists[0].data();
    info.position = Pack_XY(9, 8);
    info.z = 7;
    info.deltaRed = 1.5f;
    info.deltaSizeY = -2.0f;
    info.extra[2] = -3;
    info.ownerClass = SFX_OWNER_THIS;
    info.loopType = SFX_LOOP_STATE;
    info.timeValue = i64{0x11} << 32 | 0x22;
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save(dir.file("REC.SAV").c_str()), 1);
        ASSERT_EQ(SFXDef_DoSL(&info, &s), 1);
    }
    const std::string good = dir.read("REC.SAV");
    const std::size_t base = good.size() - (SFX_START_INFO_SAVED_SIZE + 4 + 12);
    // Both references are placeholders, not pointers.
    EXPECT_EQ(good.substr(base, 4), std::string(4, '\0'));
    EXPECT_EQ(good.substr(base + 5, 4), std::string(4, '\0'));

    auto load = [&](const std::string& bytes, SFXStartInfo* out) {
        dir.write("REC.SAV", bytes);
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("REC.SAV").c_str()), 1);
        return SFXDef_DoSL(out, &s);
    };
    SFXStartInfo back{};
    ASSERT_EQ(load(good, &back), 1);
    EXPECT_EQ(back.owner, nullptr);
    EXPECT_EQ(back.list, lists[0].data());
    EXPECT_EQ(back.rowIndex, 1);
    EXPECT_EQ(back.position, info.position);
    EXPECT_EQ(back.z, 7);
    EXPECT_EQ(back.deltaRed, 1.5f);
    EXPECT_EQ(back.deltaSizeY, -2.0f);
    EXPECT_EQ(back.extra[2], -3);
    EXPECT_EQ(back.ownerClass, SFX_OWNER_THIS);
    EXPECT_EQ(back.loopType, SFX_LOOP_STATE);
    EXPECT_EQ(back.timeValue, info.timeValue);

    std::string badPresence = good;
    Poke32(badPresence, base + SFX_START_INFO_SAVED_SIZE, 2);
    EXPECT_EQ(load(badPresence, &back), 0);
    std::string badRow = good;
    badRow[base + 4] = 3;  // the list has three rows
    EXPECT_EQ(load(badRow, &back), 0);
    // A hit-effect cell that holds no list.
    std::string emptyCell = good;
    Poke32(emptyCell, base + SFX_START_INFO_SAVED_SIZE + 4, 7);
    Poke32(emptyCell, base + SFX_START_INFO_SAVED_SIZE + 8, 0);
    Poke32(emptyCell, base + SFX_START_INFO_SAVED_SIZE + 12, 0);
    i32 loaded = -1;
    EXPECT_EQ(Fatal_Of([&] { loaded = load(emptyCell, &back); }), 0);
    EXPECT_EQ(loaded, 0);
}

TEST_F(SfxSave, DamagedControllersAreFatalToTheLoad) {
    auto* owner = new Owner(0, 0, 0);
    SFXStartInfo info{};
    info.owner = owner;
    info.list = lists[0].data();
    info.loopType = SFX_LOOP_TIME;
    info.timeValue = 300;
    ASSERT_EQ(StartSFXTextureAnim(info, 1), 1);
    info.rowIndex = 1;
    ASSERT_EQ(StartSFXKeyAnim(info), 1);
    struct Case {
        const char* what;
        std::size_t fromEnd;  // of the controller's own fields
        i32 value;
    };
    // Owner, animation, period, state and count, then the start record.
    const std::size_t tail = 20 + SFX_START_INFO_SAVED_SIZE + 16;
    const Case cases[] = {{"owner naming nothing", tail, 500},
                          {"period of a running controller", tail - 8, 0},
                          {"unknown state", tail - 12, 7}};
    for (i32 index : {1, 2}) {
        K2Object* c = Index2Ptr(index);
        const i32 code = c->GetMajorType() == MAJOR_SFXTEXTUREANIM ? 664128 : 77123;
        {
            SaveLoadManager s;
            ASSERT_EQ(s.Open4Save(dir.file("CNTRL.SAV").c_str()), 1);
            ASSERT_EQ(c->SL(&s), 1);
        }
        const std::string good = dir.read("CNTRL.SAV");
        for (const Case& k : cases) {
            std::string bad = good;
            Poke32(bad, bad.size() - k.fromEnd, k.value);
            dir.write("CNTRL.SAV", bad);
            // Loaded over the controller itself, which keeps its own index.
            SaveLoadManager s;
            ASSERT_EQ(s.Open4Load(dir.file("CNTRL.SAV").c_str()), 1);
            EXPECT_EQ(Fatal_Of([&] { c->SL(&s); }), code) << k.what;
        }
    }
}

}  // namespace
}  // namespace sfx_test
