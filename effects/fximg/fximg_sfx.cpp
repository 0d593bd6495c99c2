// Image effects started from effect rows: where the row puts the effect at
// its owner, how it turns, grows and changes colour, how long it lasts, and
// the way an ownerless one travels.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/defs/definitions.h"
#include "core/math/game_trig.h"
#include "core/sched/scheduler.h"
#include "core/shape/shape.h"
#include "core/shell/game_random.h"
#include "effects/fximg/fximg.h"
#include "effects/sfx/sfx_cntrl.h"
#include "effects/sfx/sfx_starters.h"

namespace {
constexpr u32 REF_ROW_OWNER = 99991004;
constexpr i32 TEXTURE_FIRST = 40001;
constexpr i32 TEXTURE_LAST = 40999;
constexpr i32 RAND_DIR_STEPS = 70;
constexpr float RAND_DIR_STEP = 0.1f;
// Beyond any map: a step past it only moves the effect off the map.
constexpr float ROW_STEP_LIMIT = 65536.0f;

bool Turns_With_Owner(const SFXDef& row) {
    return row.Argument == SFX_OWNERS_DST || row.Argument == SFX_OWNERS_DST_HOTSPOT ||
           row.ownerDSTFlag == 1;
}

bool On_Hotspot(const SFXDef& row) {
    return row.Argument == SFX_OWNERS_HOTSPOT || row.Argument == SFX_OWNERS_DST_HOTSPOT ||
           row.hotspotFlag == 1;
}

// The owner's heading with its first bone's turn.
float Owner_Heading(K2Object* o) {
    float a = o->GetHeading();
    if (o->GetBoneCount() > 0) a += o->GetBoneAngle(0);
    return a;
}

// random(n) - n / 2 for a spread of n.
i32 Spread(i32 n) {
    return Game_Random_Below(n) - n / 2;
}
}  // namespace

void FXImg::Row_Owner_Point(i32* px, i32* py, i32* pz) {
    const SFXDef& row = info.Row();
    i16 p[3];
    owner->GetPosition(p);
    const float a = row.Argument == SFX_ARGUMENT_NOTURN ? 0.0f : Owner_Heading(owner);
    const float dx = static_cast<i16>(row.Pos_X & 0xFFFF);
    const float dy = static_cast<i16>(row.Pos_Y & 0xFFFF);
    const float c = Game_Cos(a);
    const float s = Game_Sin(a);
    *px = p[0] + static_cast<i32>(dx * c - dy * s);
    *py = p[1] + static_cast<i32>(dx * s + dy * c) + static_cast<i16>(row.Tex_Cut & 0xFFFF);
    *pz = p[2] + row.Pos_Z;
}

void FXImg::Row_Orientation(bool withOwner) {
    const SFXDef& row = info.Row();
    if (withOwner && owner && Turns_With_Owner(row)) {
        heading = Owner_Heading(owner) + row.DST_Dir;
        pitch = owner->GetPitch() + row.DST_Slp;
        roll = owner->GetRoll() + row.DST_Tlt;
        return;
    }
    heading = row.DST_Dir;
    pitch = row.DST_Slp;
    roll = row.DST_Tlt;
}

// The fixed spreads of the row's option (x drawn first), then its random
// size when asked.
void FXImg::Row_Random_Offsets(i32* px, i32* py, bool randomSize) {
    const SFXDef& row = info.Row();
    i32 spread = 0;
    if (row.Argument == SFX_RAND_POS_30) spread = 30;
    if (row.Argument == SFX_RAND_POS_20) spread = 20;
    if (row.Argument == SFX_RAND_POS_10) spread = 10;
    if (spread) {
        *px += Spread(spread);
        *py += Spread(spread);
    }
    if (randomSize && row.randomFlag == 1 && row.randomSize != 0) {
        *px += Spread(row.randomSize);
        *py += Spread(row.randomSize);
    }
}

// An image without a first cut has nothing to show, and a saved game could
// not restore its cut: the row starts nothing.
i32 FXImg::StartFromSFX(const SFXStartInfo& record) {
    info = record;
    if (!SetAction(1)) return 0;
    if (!AddTask(SFX_Job, static_cast<K2Object*>(this), nullptr, 0)) return 0;
    const SFXDef& row = info.Row();
    running = FXIMG_RUNNING;
    drawMode = 0;
    counter = 0;
    if (row.Intensity_S != 0 || row.lightBlendFlag == 1) SetDrawModeB(1);
    i32 px = Packed_X(record.position);
    i32 py = Packed_Y(record.position);
    i32 pz = record.z;
    // Only an owner of the instance table can be saved with the effect.
    if (record.ownerClass != SFX_OWNER_NONE && record.owner && record.owner->InstanceIndex() >= 0) {
        owner = record.owner;
        Row_Owner_Point(&px, &py, &pz);
        Row_Orientation(true);
        if (On_Hotspot(row)) {
            i32 hx = 0;
            i32 hy = 0;
            i32 hz = 0;
            owner->ShapeTest(0, &hx, &hy, &hz);
            px += hx;
            py += hy;
            pz += hz;
            info.extra[0] = static_cast<i16>(hx);
            info.extra[1] = static_cast<i16>(hy);
            info.extra[2] = static_cast<i16>(hz);
        }
    }
    info.owner = owner;
    if (row.Argument == SFX_ANI_REVERSE) PlayBackward();
    if (row.Argument == SFX_RAND_DIR)
        heading = static_cast<float>(Game_Random_Below(RAND_DIR_STEPS)) * RAND_DIR_STEP;
    Row_Random_Offsets(&px, &py, true);
    if (owner) owner->AddRef(0, REF_ROW_OWNER);
    if (row.cutDelay != 0) stepInterval = row.cutDelay;
    Place(Pack_XY(px, py), pz);
    return 1;
}

// A row of Time_Value 0 has no way to travel over: the ownerless effect
// stays where it is instead of dividing by zero.
i32 FXImg::StepFromSFX() {
    // An effect of another kind has no row to follow: it ends.
    if (!info.list) {
        running = FXIMG_FINISHED;
        return 1;
    }
    const SFXDef& row = info.Row();
    const bool dead = owner && owner->GetLifeState() == LIFE_DEAD;
    const bool ended = info.loopType == SFX_LOOP_STATE && owner &&
                       owner->TestEffect(static_cast<i32>(SFX_State_Mask1(info.timeValue)),
                                         static_cast<i32>(SFX_State_Mask2(info.timeValue))) == 0;
    if (owner && owner->IsLoaded() && !owner->IsRiding()) {
        if (!hidden) {
            RemoveIfInserted();
            hidden = 1;
        }
        running = dead || ended ? FXIMG_FINISHED : FXIMG_RUNNING;
        return 1;
    }
    if (hidden && owner) {
        hidden = 0;
        i16 p[3];
        owner->GetPosition(p);
        Place(Pack_XY(p[0], p[1]), p[2]);
    }
    if (dead || ended) {
        running = FXIMG_FINISHED;
        return 1;
    }
    bool grow = true;
    if (info.loopType == SFX_LOOP_COUNT) {
        if (StepFrame()) {
            grow = false;
        } else if (++counter >= info.timeValue) {
            running = FXIMG_FINISHED;
            return 1;
        }
    } else {
        StepFrame();
        if (info.loopType == SFX_LOOP_TIME) {
            // A damaged row's interval can be huge: the count stops at the
            // ends of its range instead of wrapping round.
            counter = static_cast<i32>(
                std::clamp<i64>(static_cast<i64>(counter) + stepInterval, INT32_MIN, INT32_MAX));
            if (counter >= info.timeValue) {
                running = FXIMG_FINISHED;
                return 1;
            }
        }
    }
    if (grow) {
        SetScale(scaleX + static_cast<float>(stepInterval) * info.deltaSize,
                 scaleY + static_cast<float>(stepInterval) * info.deltaSizeY);
        SetLightColor(lightColor[0] + info.deltaRed, lightColor[1] + info.deltaGreen,
                      lightColor[2] + info.deltaBlue);
    }
    i32 px = x;
    i32 py = y;
    i32 pz = z;
    if (owner) {
        Row_Owner_Point(&px, &py, &pz);
        Row_Orientation(true);
        if (On_Hotspot(row)) {
            px += info.extra[0];
            py += info.extra[1];
            pz += info.extra[2];
        }
        Row_Random_Offsets(&px, &py, false);
    } else if ((row.PosE_X || row.PosE_Y || row.PosE_Z) && info.timeValue != 0) {
        const float interval = static_cast<float>(stepInterval);
        const i64 t = info.timeValue;
        // A loaded interval can be anything: the step stays on the map's scale.
        const auto step = [&](i32 from, i32 to) {
            const float f = static_cast<float>((to - from) / t) * interval;
            return static_cast<i32>(std::clamp(f, -ROW_STEP_LIMIT, ROW_STEP_LIMIT));
        };
        px += step(row.Pos_X, row.PosE_X);
        py += step(row.Pos_Y, row.PosE_Y);
        pz += step(row.Pos_Z, row.PosE_Z);
    }
    if (row.randomFlag == 1 && row.randomSize != 0) {
        px += Spread(row.randomSize);
        py += Spread(row.randomSize);
    }
    SetPosition(Pack_XY(px, py), pz);
    return 1;
}

void FXImg::SetupSFXScale() {
    if (!shape || !info.list) return;
    const SFXDef& row = info.Row();
    const ShapeBox b = shape->GetFrameBox();
    const float w = static_cast<float>(b.right - b.left + 1 > 0 ? b.right - b.left + 1 : 1);
    const float h = static_cast<float>(b.bottom - b.top + 1 > 0 ? b.bottom - b.top + 1 : 1);
    if (row.SizeY_S != 0) {
        SetScale(static_cast<float>(row.Size_S) / w, static_cast<float>(row.SizeY_S) / h);
        info.deltaSize /= w;
        info.deltaSizeY /= h;
        return;
    }
    const float s = static_cast<float>(row.Size_S) / w;
    SetScale(s, s);
    info.deltaSize /= w;
    info.deltaSizeY = info.deltaSize;
}

FXImg* StartSFXAnimation(SFXStartInfo record) {
    const SFXDef& row = record.Row();
    // A row naming no definition is skipped.
    if (row.ID < 1 || row.ID > 0xFFFF || !Find_Definition(row.ID)) return nullptr;
    auto* e = new FXImg(static_cast<u16>(row.ID), 1);
    const bool textured = row.ID >= TEXTURE_FIRST && row.ID <= TEXTURE_LAST;
    e->SetLightColor(static_cast<float>(row.Color_SR), static_cast<float>(row.Color_SG),
                     static_cast<float>(row.Color_SB));
    e->SetHeading(row.DST_Dir);
    e->SetPitch(row.DST_Slp);
    e->SetRoll(row.DST_Tlt);
    if (!e->StartFromSFX(record)) {
        e->Destroy();
        e->Release(0, 99991114);
        return nullptr;
    }
    SFXStartInfo own = record;
    own.owner = e;
    if (textured) {
        e->SetFlagC();
        e->SetDrawModeB(row.Intensity_S == 0 && row.lightBlendFlag != 1 ? 2 : 1);
        e->SetDrawModeA(0);
        StartSFXTextureAnim(own, 1);
    }
    if (row.KeyID != 0) StartSFXKeyAnim(own);
    e->SetupSFXScale();
    return e;
}

i32 Start_Animation_Row(SFXStartInfo record) {
    return StartSFXAnimation(record) ? 1 : 0;
}
