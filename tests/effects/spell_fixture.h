// Spells on the bullet test map: every spell class defined with a flying
// or a movement-less row, a hit effect for each, a beam and a light shape of
// several frames, and recorders on the effects the spells start.
#pragma once

#include <algorithm>

#include "effects/fximg/fximg.h"
#include "effects/spells/spell_linger.h"
#include "effects/spells/spell_single.h"
#include "effects/spells/spell_strike.h"
#include "tests/effects/bullet_fixture.h"
#include "world/registry/deattack_regions.h"

namespace bullet_test {

// SetUp defines each of these ids as a bullet. A test passes one to Make, which yields the spell
// class behind it. LOCUST_STILL, CURSE and GAS get no row in the hit effect table below.
constexpr u16 FIRE = 3515;
constexpr u16 LOCUST = 3261;
constexpr u16 LOCUST_STILL = 3751;
constexpr u16 MIST = 3315;
constexpr u16 WEB = 3321;
constexpr u16 SWORD_BLADE = 3207;
constexpr u16 SWORD_QUIET = 3242;
constexpr u16 DRAIN = 3402;
constexpr u16 HOLY = 3037;
constexpr u16 MINE = 3080;
constexpr u16 STORM = 3209;
constexpr u16 STORM_LATE = 3230;
constexpr u16 STORM_STILL = 3122;
constexpr u16 BEAM = 3051;
constexpr u16 ZIGZAG = 3210;
constexpr u16 CURSE = 3201;
constexpr u16 GAS = 3306;
constexpr i32 SPELL_RADIUS = 40;
constexpr i32 BEAM_HEIGHT = 50;
constexpr i32 BEAM_FRAMES = 5;
constexpr i32 LIGHT_FRAMES = 12;

// A box shape of several frames.
class FramedBox final : public Shape {
  public:
    // The box is inclusive and hangs from the origin: FramedBox(4, 50, 5) spans x -4 to 4 and y 0
    // to 49, which is 50 rows, with 5 frames.
    FramedBox(i16 half, i16 height, i32 frames)
        : box{static_cast<i16>(-half), 0, half, static_cast<i16>(height - 1)} {
        Set_Shape_Box(*this, box);
        frameCount = frames;
    }
    // The three floats are ignored, so every pose reports the same box.
    i32 GetBox(float, float, float, u32* ul, u32* lr) override {
        *ul = Pack_XY(box.left, box.top);
        *lr = Pack_XY(box.right, box.bottom);
        return 1;
    }
    ShapeBox box;
};

// A box shape that counts the draws that pose it.
inline i32 Posed_Draws = 0;
class PosedBox final : public Shape {
  public:
    PosedBox() : box{-4, -4, 4, 4} { Set_Shape_Box(*this, box); }
    // Counts instead of storing the depth. The total runs on across draws and tests, so a test
    // must zero Posed_Draws before the draw it measures.
    void SetDrawZ(i32) override { ++Posed_Draws; }
    ShapeBox box;
};

// Only the addresses of these two bytes matter: cast to SFXDef pointers, they tell a hit effect
// from a web effect. Nothing may read an SFXDef through them, as there is one byte behind each.
inline char Spell_Hit_Row = 0;
inline char Web_Row = 0;

class SpellEnv : public BulletEnv {
  protected:
    void SetUp() override {
        BulletEnv::SetUp();
        // The first letter of the shape's name picks its kind, so the motions written below must
        // keep their B, L and M prefixes. BEM1 becomes a 50 high beam, while an ARW shape falls
        // through to the plain box.
        LoadShape_Hook = [](const char* name, i32) -> Shape* {
            if (name[0] == 'B') return new FramedBox(4, BEAM_HEIGHT, BEAM_FRAMES);
            if (name[0] == 'L') return new FramedBox(4, 20, LIGHT_FRAMES);
            if (name[0] == 'M') return new PosedBox();
            return new world_test::BoxShape(-4, -4, 4, 4);
        };
        dir.write("BEM.MOT", MotWriter().action({"BEM1"}).action({"BEM2"}).str());
        dir.write("LGT.MOT", MotWriter().action({"LGT1"}).action({"LGT2"}).str());
        dir.write("MIN.MOT", MotWriter().action({"MIN1"}).action({"MIN2"}).str());
        for (u16 id :
             {FIRE, LOCUST, MIST, WEB, SWORD_BLADE, SWORD_QUIET, DRAIN, STORM, STORM_LATE, ZIGZAG})
            Define_Bullet(id, "ARW", 0, SPELL_RADIUS);
        Define_Bullet(HOLY, "LGT", 0, SPELL_RADIUS);
        Define_Bullet(MINE, "MIN", 0, SPELL_RADIUS);
        Define_Bullet(BEAM, "BEM", 0, SPELL_RADIUS);
        // These four get the NONE motion and 255 in place of 0, which makes them the movement-less
        // spells.
        for (u16 id : {LOCUST_STILL, STORM_STILL, CURSE, GAS})
            Define_Bullet(id, "NONE", 255, SPELL_RADIUS);
        // Static because SFX_Tables keeps a pointer to the rows after SetUp returns. The hit
        // effect sits in the second slot of each pair, and a row with key 0 closes the list.
        static SFXKeyedRow rows[] = {{FIRE, {nullptr, Hit_Row()}},
                                     {LOCUST, {nullptr, Hit_Row()}},
                                     {MIST, {nullptr, Hit_Row()}},
                                     {WEB, {nullptr, Hit_Row()}},
                                     {SWORD_BLADE, {nullptr, Hit_Row()}},
                                     {SWORD_QUIET, {nullptr, Hit_Row()}},
                                     {DRAIN, {nullptr, Hit_Row()}},
                                     {HOLY, {nullptr, Hit_Row()}},
                                     {MINE, {nullptr, Hit_Row()}},
                                     {STORM, {nullptr, Hit_Row()}},
                                     {STORM_LATE, {nullptr, Hit_Row()}},
                                     {STORM_STILL, {nullptr, Hit_Row()}},
                                     {BEAM, {nullptr, Hit_Row()}},
                                     {ZIGZAG, {nullptr, Hit_Row()}},
                                     {0, {nullptr, nullptr}}};
        static SFXKeyedRow codes[] = {{63, {reinterpret_cast<const SFXDef*>(&Web_Row), nullptr}},
                                      {0, {nullptr, nullptr}}};
        for (i32 t : {4, 5, 6}) SFX_Tables.keyed[t] = rows;
        SFX_Tables.keyed[10] = codes;
        Impact_Hooks.createSFXAt = [](const SFXDef*, i32 px, i32 py, i32) {
            Log.push_back("effect at " + std::to_string(px) + "," + std::to_string(py) + " tick " +
                          std::to_string(GameTick));
        };
        Impact_Hooks.createSFXAtTimed = [](const SFXDef*, u32 xy, i32 pz, i32 delay) {
            Log.push_back("strike at " + std::to_string(Packed_X(xy)) + "," +
                          std::to_string(Packed_Y(xy)) + "," + std::to_string(pz) + " after " +
                          std::to_string(delay));
        };
        // Other effects started through this hook are dropped, so the log shows the web's alone.
        Unit_Place_Hooks.createSFXAt = [](const SFXDef* e, u32 xy, i32) {
            if (e == reinterpret_cast<const SFXDef*>(&Web_Row))
                Log.push_back("web effect at " + std::to_string(Packed_X(xy)) + "," +
                              std::to_string(Packed_Y(xy)));
        };
        Install_FXImg();
        DeAttack_Reset();
    }
    void TearDown() override {
        // The tables outlive the test, so the keyed slots are cleared before the base fixture is
        // torn down; otherwise a later fixture would find these marker rows.
        for (i32 t : {4, 5, 6, 10}) SFX_Tables.keyed[t] = nullptr;
        DeAttack_FreeAll();
        BulletEnv::TearDown();
    }
    static const SFXDef* Hit_Row() { return reinterpret_cast<const SFXDef*>(&Spell_Hit_Row); }

    // The lines of the log that start so.
    static std::vector<std::string> Lines(const std::string& start) {
        std::vector<std::string> out;
        for (const std::string& line : Log)
            if (line.rfind(start, 0) == 0) out.push_back(line);
        return out;
    }
    // The ticks of the hits noted so far.
    static std::vector<i32> Hit_Ticks() {
        std::vector<i32> out;
        for (const std::string& line : Hits())
            out.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
        return out;
    }
    // Runs until the spell has left the map (its arrival); that tick.
    static i32 Run_Until_Gone(K2Object* b, i32 limit = 200) {
        // A spell already off the map costs no tick. Reaching the limit also returns the current
        // tick, so the caller cannot tell it from an arrival.
        for (i32 i = 0; i < limit && b->IsInserted(); ++i) Run_Ticks(1);
        return static_cast<i32>(GameTick);
    }
};

}  // namespace bullet_test
