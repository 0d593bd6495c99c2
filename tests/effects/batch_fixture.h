// The particle batch tests' world: the image-effect world with four batch
// rows reachable from the effect-code table (so batches save), a carrier
// that the loader rebuilds (a moving unit with blur points, a hotspot and a
// target to aim smoke at), and the batches a row started.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/shell/game_random.h"
#include "core/tables/sfx_tables.h"
#include "effects/batch/batch_fximg.h"
#include "engine/display/display_state.h"
#include "tests/effects/fximg_fixture.h"

namespace fximg_test {

// Saved and rebuilt as a unit: its blur points, hotspot and target stay.
class Carrier : public Owner {
  public:
    Carrier() = default;
    Carrier(i16 px, i16 py) : Owner(1001, px, py, 0) {}
    i32 ShapeQueryA() override { return blurCount; }
    i32 BlurShape(void* out, i32 max, i32* n) override {
        *n = std::min(max, blurCount);
        auto* p = static_cast<i16*>(out);
        for (i32 k = 0; k < *n; ++k) {
            p[k * 3] = static_cast<i16>(10 * k);
            p[k * 3 + 1] = static_cast<i16>(-4 * k);
            p[k * 3 + 2] = 6;
        }
        return 1;
    }
    i32 ShapeTest(i32, i32* hx, i32* hy, i32* hz) override {
        *hx = 3;
        *hy = -5;
        *hz = 7;
        return 1;
    }
    i32 IsUnit() override { return 1; }
    i32 IsMoving() override { return moving; }
    i32 GetMovementFlag() override { return movementFlag; }
    void SetMovementFlag(i32 v) override { movementFlag = v; }
    K2Object* GetTargetUnit() override { return aim; }
    i32 SL(SaveLoadManager* s) override { return Owner::SL(s) && s->SL4(&blurCount); }

    i32 blurCount = 0;
    i32 moving = 1;
    i32 movementFlag = 0;
    K2Object* aim = nullptr;
};

class BatchEnv : public FXImgEnv {
  protected:
    void SetUp() override {
        FXImgEnv::SetUp();
        Game_Srand(1);
        for (i32 k = 0; k < LISTS; ++k) {
            rows[k][0] = SFXDef{};
            rows[k][1] = SFXDef{};
            SFXDef& r = rows[k][0];
            r.Class_Tp = SFX_BATCH_ANIM;
            r.Class_Vt = SFX_BATCH_PARTICLE;
            r.ID = FOUR;
            r.Time_LType = SFX_LOOP_TIME;
            r.Time_Value = 6;
            r.batchType = SFX_BATCH_TYPE_RAIN;
            r.batchCount = 4;
            r.batchSpeed = 5;
            codes[k + 1] = {110 + k, {rows[k], nullptr}};
        }
        // The first entry is the image-effect fuzz target's blur row: a
        // saved batch names its row by its place in the table.
        spare[0] = SFXDef{};
        spare[0].Class_Tp = SFX_MOTION_BLUR;
        spare[1] = SFXDef{};
        codes[0] = {101, {spare, nullptr}};
        codes[LISTS + 1] = {0, {nullptr, nullptr}};
        SFX_Tables.keyed[10] = codes;
        K2Object_Factories.MakeUnit = [](u16) -> K2Object* { return new Carrier; };
    }
    void TearDown() override {
        SFX_Tables = {};
        FXImgEnv::TearDown();
    }
    SFXDef& Row(i32 k = 0) { return rows[k][0]; }
    // The row's batch at (200, 300, 20), kept alive by the test; null when
    // the row started none.
    BatchFXImg* Start(i32 k = 0, K2Object* owner = nullptr) {
        SFXStartInfo info{};
        info.list = rows[k];
        info.owner = owner;
        info.ownerClass = owner ? SFX_OWNER_THIS : SFX_OWNER_NONE;
        info.position = Pack_XY(200, 300);
        info.z = 20;
        info.loopType = Row(k).Time_LType;
        info.timeValue = Row(k).Time_Value;
        std::vector<K2Object*> before = Live_Batches();
        if (!StartSFXBatchAnim(info)) return nullptr;
        for (K2Object* o : Live_Batches())
            if (std::find(before.begin(), before.end(), o) == before.end()) {
                auto* b = static_cast<BatchFXImg*>(o);
                b->AddRef(0, 0);
                return b;
            }
        return nullptr;
    }
    static std::vector<K2Object*> Live_Batches() {
        std::vector<K2Object*> out;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (dynamic_cast<BatchFXImg*>(InstTbl[i]) && InstTbl[i]->GetLifeState() != LIFE_DEAD)
                out.push_back(InstTbl[i]);
        return out;
    }
    static bool Ended(BatchFXImg* b) { return b->GetLifeState() == LIFE_DEAD; }
    // Ticks until the batch's job ends it, at most limit.
    static i32 Ticks_To_End(BatchFXImg* b, i32 limit) {
        for (i32 t = 1; t <= limit; ++t) {
            Run_Ticks(1);
            if (Ended(b)) return t;
        }
        return -1;
    }

    static constexpr i32 LISTS = 4;
    SFXDef rows[LISTS][2];
    SFXDef spare[2];
    SFXKeyedRow codes[LISTS + 2];
};

}  // namespace fximg_test
