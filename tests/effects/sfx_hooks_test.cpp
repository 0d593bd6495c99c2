// The effects in the game: the lower libraries' effect calls reach the real
// table with the game's own rows, a unit limited to one effect shows only
// that one, and the runner's digest follows the effects' state.
#include "core/save/state_hash.h"
#include "effects/sfx/sfx_hash.h"
#include "effects/sfx/sfx_rows.h"
#include "tests/effects/sfx_fixture.h"
#include "tools/demo/demo_defs.h"
#include "units/unit/can_show_sfx.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/impact_hooks.h"
#include "world/registry/sdi_registry.h"

namespace sfx_test {
namespace {

// Drives effects through the hook tables that the lower libraries call, then checks what lands in
// the effect table and what the rows start. The calls only queue instances; rows start when Run
// advances ticks, and the starts are collected in Started. The other cases walk the installed rows
// by code, ask CanShowSFXOn about a unit under different masks, and hash the effect state at
// successive moments. Row lists are plain arrays closed by an SFX_NONE row.
class SfxHooks : public SfxBattle {};

// Nothing has run when the table is first checked, so the four calls sit in slots 0 to 3 in call
// order. The two calls that take the unit each hold a reference: 1 of its own plus 2 makes 3. The
// two placed by coordinates hold none.
TEST_F(SfxHooks, LowerLibrariesEffectCallsStartTheGamesRows) {
    auto* unit = new Owner(200, 300, 0);
    Install_SFX_Effects();
    Unit_Place_Hooks.createSFX(GetSFXDefByCode(13), unit);
    Unit_Place_Hooks.createSFXTimed(GetSFXDefByCode(14), unit, 5);
    Impact_Hooks.createSFXAt(GetSFXDefByCode(17), 40, 50, 6);
    SDI_Hooks.createSFXAt(GetSFXDefByCode(21), 70, 80, 0);
    ASSERT_EQ(SFX_Table_Count, 4);
    EXPECT_EQ(SFX_At(0)->owner, unit);
    EXPECT_EQ(SFX_At(1)->firstDelay, 5);
    EXPECT_EQ(SFX_At(2)->position, Pack_XY(40, 50));
    EXPECT_EQ(unit->GetRefCount(), 3);
    // Ten ticks outlast the timed call's first delay of 5, so all four instances can finish and
    // give back their references.
    Run(10);
    // Arrival: a glow and a point light on the unit, in one pass.
    std::vector<SFXStartInfo> arrival;
    // Started mixes the rows of all four lists; matching on the list pointer picks out code 13's
    // and keeps their order.
    for (const SFXStartInfo& s : Started)
        if (s.list == GetSFXDefByCode(13)) arrival.push_back(s);
    ASSERT_EQ(arrival.size(), 2u);
    EXPECT_EQ(arrival[0].Row().Class_Tp, SFX_LIGHT);
    EXPECT_EQ(arrival[0].Row().Class_Vt, SFX_LIGHT_MAP);
    EXPECT_EQ(i32{arrival[0].Row().ID}, SFX_GLOW_DEFINITION);
    EXPECT_EQ(arrival[0].owner, unit);
    EXPECT_EQ(arrival[0].position, Pack_XY(200, 300));
    EXPECT_EQ(arrival[1].Row().Class_Vt, SFX_LIGHT_LOCAL);
    // Two rows of each arrival, and construction's light and sparks.
    EXPECT_EQ(Started.size(), 8u);
    // Three arrivals of two rows and construction's two give the 8 starts; afterwards the table is
    // empty and the unit is back to its own single reference.
    EXPECT_EQ(SFX_Table_Count, 0);
    EXPECT_EQ(unit->GetRefCount(), 1);
}

// Walks codes 0 to 92 and compares presence both ways, so a missing list and an unexpected one
// both fail. Adding a code to the game's rows means adding it to this condition too.
TEST_F(SfxHooks, GameRowsNameOnlyWhatTheDemoWritesAndOnlyTheirCodes) {
    Install_SFX_Effects();
    EXPECT_EQ(SFX_GLOW_DEFINITION, DEMO_GLOW);
    for (i32 code = 0; code <= 92; ++code) {
        const SFXDef* list = GetSFXDefByCode(code);
        const bool ours = code == 13 || code == 14 || code == 17 || code == 18 || code == 21 ||
                          code == 22 || code == 29 || (code >= 35 && code <= 37) ||
                          (code >= 68 && code <= 70) || code == 81 || code == 91 || code == 39 ||
                          code == 62 || code == 67 || code == 73 || code == 74;
        EXPECT_EQ(list != nullptr, ours) << code;
        if (!list) continue;
        // A list carries no length; the walk relies on its closing SFX_NONE row.
        for (const SFXDef* r = list; r->Class_Tp != SFX_NONE; ++r) {
            if (r->Class_Tp == SFX_LIGHT && r->Class_Vt == SFX_LIGHT_MAP) {
                EXPECT_EQ(i32{r->ID}, DEMO_GLOW) << code;
            }
            // Texture animations name their definition in tex, while the other checked kinds use
            // ID.
            if (r->Class_Tp == SFX_TEXTURE_ANIM) {
                EXPECT_EQ(i32{r->tex}, DEMO_GLOW) << code;
            }
            if (r->Class_Tp == SFX_SMOKE || r->Class_Tp == SFX_ANIMATION ||
                r->Class_Tp == SFX_BATCH_ANIM) {
                EXPECT_EQ(i32{r->ID}, DEMO_GLOW) << code;
            }
        }
    }
    // Construction finishing throws sparks.
    EXPECT_EQ(GetSFXDefByCode(14)[1].Class_Tp, SFX_BATCH_ANIM);
    EXPECT_EQ(GetSFXDefByCode(29)->Class_Tp, SFX_FADE_IN);
    EXPECT_EQ(GetSFXDefByCode(81)->Class_Tp, SFX_TEXTURE_ANIM);
    EXPECT_EQ(GetSFXDefByCode(91)->Class_Tp, SFX_FLICKER);
    // A falling structure swells and smokes; a wreck lands in dust.
    for (i32 code : {62, 73, 74}) {
        EXPECT_EQ(GetSFXDefByCode(code)[0].Class_Tp, SFX_ANIMATION) << code;
        EXPECT_EQ(GetSFXDefByCode(code)[1].Class_Tp, SFX_SMOKE) << code;
    }
    for (i32 code : {39, 67}) EXPECT_EQ(GetSFXDefByCode(code)->Class_Tp, SFX_SMOKE) << code;
    // A structure's fires burn until it falls, the turrets' as the others'.
    for (i32 stage = 1; stage <= 3; ++stage) {
        // Stage 1 pairs code 35 with 68, stage 3 pairs 37 with 70. The pointers are compared, so
        // both codes must share one list and not merely hold equal rows.
        const SFXDef* fire = GetSFXDefByCode(34 + stage);
        EXPECT_EQ(fire->Time_LType, SFX_LOOP_DIE) << stage;
        EXPECT_EQ(GetSFXDefByCode(67 + stage), fire) << stage;
    }
    EXPECT_LT(i32{GetSFXDefByCode(35)->Size_S}, i32{GetSFXDefByCode(37)->Size_S});
}

// Both lists hold the same single row, so the answer can only depend on which list stands under
// code 24, not on its contents.
TEST_F(SfxHooks, AUnitLimitedToOneEffectShowsOnlyCode24) {
    auto code24 = Rows(Sfx_List({SfxRow(SFX_FLICKER)}));
    auto other = Rows(Sfx_List({SfxRow(SFX_FLICKER)}));
    SFXKeyedRow codes[] = {{24, {code24.data(), nullptr}}, {0, {nullptr, nullptr}}};
    SFX_Tables.keyed[10] = codes;
    auto* unit = new Owner(0, 0, 0);
    // Without a unit the answer is 0, even for a list that an unlimited unit may show.
    EXPECT_EQ(CanShowSFXOn(nullptr, other.data()), 0);
    EXPECT_EQ(CanShowSFXOn(unit, other.data()), 1);
    unit->mask1 = 32;
    EXPECT_EQ(CanShowSFXOn(unit, other.data()), 0);
    EXPECT_EQ(CanShowSFXOn(unit, code24.data()), 1);
    unit->mask1 = 0;
    unit->mask2 = 32;  // only the first mask's bit limits
    EXPECT_EQ(CanShowSFXOn(unit, other.data()), 1);
}

// Uses a fresh hash and manager for each call, so two digests are equal when the effects' state is
// equal, whatever was hashed before.
u64 Digest() {
    StateHash h;
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    Hash_SFX_Effects(&digest);
    return h.Value();
}

// The first row starts its controller at once and the second waits 30 ticks, so during these few
// ticks the instance and the controller exist together and both feed the digest.
TEST_F(SfxHooks, DigestFollowsInstancesAndControllers) {
    Use_Real_Starters();
    auto rows =
        Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM).owner(SFX_OWNER_THIS).loop(SFX_LOOP_TIME, 90),
                       SfxRow(SFX_LIGHT).delay(30)}));
    Put_In_Code_Table({rows.data()});
    auto* unit = new Owner(0, 0, 0);
    const u64 empty = Digest();
    Create_SFX(rows.data(), unit);
    const u64 created = Digest();
    EXPECT_NE(created, empty);
    EXPECT_EQ(Digest(), created) << "a look changes nothing";
    Run(1);
    const u64 started = Digest();
    EXPECT_NE(started, created);
    Run(2);
    EXPECT_NE(Digest(), started) << "the controller's step count";
}

}  // namespace
}  // namespace sfx_test
