// A unit's draw: the drawable draw with the unit's extras (hero level look,
// carried weapon with its glow, team colour, the outline under the mouse
// pointer), or a translucent draw while it is hidden; structures being built
// or changing kind have looks of their own.
#include <algorithm>

#include "core/defs/object_def.h"
#include "core/object/draw_state.h"
#include "core/shape/shape.h"
#include "render3d/math/render_state.h"
#include "units/draw/unit_draw_hooks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/weapon/weapon_glow.h"

namespace {
constexpr u32 EFFECT1_CONFUSED = 0x1;
constexpr u32 EFFECT1_CHANGING = 0x800;
constexpr u32 EFFECT1_UNDER_CONSTRUCTION = 0x1000;
constexpr u32 POSSESSING_COLOUR = 0x140000;
constexpr u8 FULLY_VISIBLE = 255;
constexpr i32 ALLIED_MIN_ALPHA = 120;
constexpr i32 HOLD_GROUP = 6;
constexpr u16 PART_GROUP_KIND = 1104;

// Where the outline passes put the shape around its place.
constexpr i32 OUTLINE_OFFSETS[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

// The level look of a hero: 0 below level 3, 1 up to level 5, then 2.
i32 Level_Variant(i32 level) {
    if (level < 3) return 0;
    return level < 6 ? 1 : 2;
}

RgbFloat Outline_Colour(DrawRelation r) {
    switch (r) {
        case DrawRelation::OWN:
            return {0.0f, 160.0f, 0.0f};
        case DrawRelation::ALLY:
            return {160.0f, 160.0f, 160.0f};
        default:
            return {160.0f, 0.0f, 0.0f};
    }
}
}  // namespace

// Confusion wins over possessing, and both win over the team colour. The first component goes into
// the low byte, so {0x12, 0x34, 0x56} becomes 0x563412.
u32 Unit::Draw_Colour() {
    if (effects1 & EFFECT1_CONFUSED) return 0;
    if (effects2 & EFFECT2_POSSESSING) return POSSESSING_COLOUR;
    u8 rgb[3] = {0, 0, 0};
    if (!Unit_Hooks.teamColour || !Unit_Hooks.teamColour(team, rgb)) return 0;
    return u32(rgb[0]) | u32(rgb[1]) << 8 | u32(rgb[2]) << 16;
}

// Returns a bit for each part it hid, 1 for part 0 and 2 for part 1, so that Show_Parts brings
// back just those after the draw.
u8 Unit::Hide_Missing_Parts() {
    if (ID() != PART_GROUP_KIND) return 0;
    u8 hidden = 0;
    for (i32 part = 0; part < 2; ++part) {
        if (IsPartVisible(part) != 0) continue;
        shape->HidePartGroup(part);
        hidden = static_cast<u8>(hidden | 1 << part);
    }
    return hidden;
}

void Unit::Show_Parts(u8 hidden) {
    for (i32 part = 0; part < 2; ++part)
        if (hidden & 1 << part) shape->ShowPartGroup(part);
}

// Draws four copies, each one step off its place, before the normal draw covers all but their rim.
// The offsets are shared state and must go back to 0, or later draws would be shifted; the
// highlight stays on until Draw switches it off.
void Unit::Draw_Outline(u32 clipUL, u32 clipLR, u32 view) {
    HighlightColor = Outline_Colour(Relation_To_Local(team));
    SetHighlight(1);
    for (const auto& offset : OUTLINE_OFFSETS) {
        Draw_Offset_X = offset[0];
        Draw_Offset_Y = offset[1];
        K2ObjChild::Draw(clipUL, clipLR, view);
    }
    Draw_Offset_X = Draw_Offset_Y = 0;
}

// The shape posed by hand and drawn with the cloak level as its alpha;
// the player's own and allied hidden units stay faintly visible.
void Unit::Draw_Hidden(u32 clipUL, u32 clipLR, u32 view, u32 colour) {
    Set_Render_State();
    i32 alpha = cloakLevel;
    // For the player's own side, allies and observers a cloak level of 40 is drawn at 120, while
    // 200 stays 200. Others see the bare level.
    if (Relation_To_Local(team) != DrawRelation::OTHER || Local_Is_Observer())
        alpha = std::max(alpha, ALLIED_MIN_ALPHA);
    // Bones count from 1, their stored angles from 0.
    for (i32 bone = 1; bone <= boneCount; ++bone)
        shape->SetBoneAngle(bone, View_Heading(boneAngles[bone - 1]));
    shape->SetOrientation(View_Heading(heading), pitch, roll);
    shape->SetScale(GetScaleX());
    shape->SetFrame(frame);
    shape->SetTint(colour);
    shape->DrawClippedAlpha(clipUL, clipLR, alpha, x + Packed_X(view), y + Packed_Y(view));
}

// Prepares the shape with its weapon, level look and visible parts, draws it, and then undoes the
// weapon and part changes in the same call. Structures being built and units changing kind leave
// before any of this, so they have nothing to undo.
i32 Unit::Draw(u32 clipUL, u32 clipLR, u32 view) {
    if (effects1 & EFFECT1_UNDER_CONSTRUCTION) return DrawUnderConstruction(clipUL, clipLR, view);
    // Reached only without the construction mark: a structure whose counter is neither 0 nor 1 is
    // then not drawn at all.
    if (IsStructure() && constructionCounter != 0 && constructionCounter != 1) return 0;
    if (effects1 & EFFECT1_CHANGING) return DrawChanging(clipUL, clipLR, view);
    if (!shape) return 1;

    K2Object* weapon = Attach_Weapon_Shape() ? attacker->GetCurrentWeapon() : nullptr;
    Shape* held = weapon ? weapon->GetShape() : nullptr;
    const i32 weaponKind = weapon ? weapon->GetDefinition()->GetWeaponKind() : 0;
    shape->SetDrawZ(z);
    i32 variant = -1;
    if (IsHero()) {
        variant = Level_Variant(level);
        shape->SetActiveFrameList(variant);
        if (held) {
            // A weapon may have fewer looks than its hero: a level 7 hero has look 2, but a weapon
            // whose last list is 1 shows 1. The lowered number is kept to hide the same list at
            // the end.
            variant = std::min(variant, held->GetLastFrameList());
            held->ShowFrameList(variant);
        }
    }
    const u32 colour = Draw_Colour();
    if (held) held->SetTint(colour);

    u8 hidden = 0;
    if (cloakLevel == FULLY_VISIBLE) {
        hidden = Hide_Missing_Parts();
        // -1 means that nothing is highlighted, so a unit whose own index is -1 must not match it.
        if (Highlight_Instance != -1 && InstanceIndex() == Highlight_Instance)
            Draw_Outline(clipUL, clipLR, view);
        SetHighlight(0);
        shape->SetTint(colour);
        K2ObjChild::Draw(clipUL, clipLR, view);
    } else {
        hidden = Hide_Missing_Parts();
        Draw_Hidden(clipUL, clipLR, view, colour);
    }

    // The glow would give away a fully cloaked unit, so at level 0 only its own side, allies and
    // observers see it.
    const bool glowSeen =
        cloakLevel != 0 || Relation_To_Local(team) != DrawRelation::OTHER || Local_Is_Observer();
    if (weapon && weapon->GetChargeFlags() != 0 && glowSeen) {
        const u32 at = Pack_XY(x + Packed_X(view), y + Packed_Y(view));
        // Kind 2 glows at point 2, kind 3 at point 3, and kind 4 at both.
        if (weaponKind == 2 || weaponKind == 4) DrawWeaponEffect(weapon->ID(), shape, 2, at, z);
        if (weaponKind == 3 || weaponKind == 4) DrawWeaponEffect(weapon->ID(), shape, 3, at, z);
    }
    // Comes after the glow, which is still drawn with the shape as it was posed.
    Show_Parts(hidden);
    if (weapon) {
        Detach_Weapon_Shape();
        // The variant is still -1 for a unit that is no hero, since no list was shown for it.
        if (held && variant >= 0) held->HideFrameList(variant);
    }
    return 1;
}
