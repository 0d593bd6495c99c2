// The information area's parts: its fixed rectangles, the button rows of its
// icons and bars, and the elements InfoArea_Rebuild puts together.
#pragma once

#include "platform/types.h"

class Container;
class Control;
class K2Object;

namespace info_area {

struct Rect {
    i32 x, y, width, height;
};

// Button rows: the bar picture, the icons of the area, the Ki and ore
// labels, the weapon picture.
constexpr i32 ROW_BAR = 9;
constexpr i32 ROW_HP_ICON = 645;
constexpr i32 ROW_MP_ICON = 646;
constexpr i32 ROW_EXP_ICON = 648;
constexpr i32 ROW_EFFECT_1 = 649;
constexpr i32 ROW_EFFECT_2 = 650;
constexpr i32 ROW_WEAPON = 896;
constexpr i32 ROW_KI_LABEL = 950;
constexpr i32 ROW_ORE_LABEL = 951;

// A bar's last frame: the full bar.
constexpr i32 BAR_FULL = 21;

constexpr Rect PORTRAIT = {9, 6, 87, 81};
constexpr Rect NAME = {109, 6, 130, 16};
constexpr i32 NAME_SPAN = 187;  // the name is centred in this width from NAME.x
constexpr Rect HP_ICON = {112, 21, 30, 16};
constexpr Rect HP_TEXT = {140, 21, 80, 16};
constexpr Rect HP_BAR = {140, 32, 50, 16};
constexpr Rect MP_ICON = {112, 43, 30, 16};
constexpr Rect MP_TEXT = {140, 43, 80, 16};
constexpr Rect MP_BAR = {140, 54, 50, 16};
constexpr Rect EXP_ICON = {112, 65, 150, 16};
constexpr Rect EXP_TEXT = {140, 66, 80, 16};
constexpr Rect EXP_BAR = {140, 77, 80, 16};
constexpr i32 VALUE_RIGHT = 188;  // the right edge of the right-aligned values
constexpr Rect LEVEL_LABEL = {194, 21, 60, 16};
constexpr Rect LEVEL_VALUE = {234, 21, 30, 16};
constexpr Rect WEAPON = {194, 60, 29, 21};
constexpr Rect DAMAGE = {197, 71, 24, 10};
constexpr Rect BONUS = {200, 60, 29, 21};
constexpr Rect EFFECT_1 = {246, 60, 29, 21};
constexpr Rect EFFECT_2 = {270, 60, 29, 21};
constexpr Rect SPEED_LABEL = {194, 46, 30, 16};
constexpr Rect SPEED_VALUE = {224, 46, 45, 16};
constexpr Rect SIGHT_LABEL = {246, 46, 30, 16};
constexpr Rect SIGHT_VALUE = {275, 46, 20, 16};
constexpr Rect STATUS_LINE = {194, 33, 73, 16};
constexpr Rect WORK_TEXT = {194, 33, 73, 16};
constexpr Rect WORK_NAME = {112, 65, 150, 16};  // a research's or upgrade's name
constexpr Rect WORK_PERCENT = {257, 40, 45, 20};
constexpr Rect NAMED_WORK_PERCENT = {224, 46, 45, 16};
constexpr Rect SELECTED_LABEL = {194, 21, 60, 16};
constexpr Rect SELECTED_COUNT = {252, 31, 45, 20};
constexpr Rect PRODUCT_NOW = {184, 48, 80, 32};
constexpr Rect PRODUCT_NEXT = {207, 23, 80, 32};
constexpr Rect PRODUCT_PERCENT = {252, 31, 45, 20};

// Texts the area shows in the standard colours and font, in the
// highlighted colours (the name), in the second font (percentages), and in
// red with a white shadow (the weapon's damage).
enum class Style { STANDARD, HIGHLIGHT, LARGE, DAMAGE };

Control* Text(Container* area, Rect r, const char* text, Style style = Style::STANDARD);
// The text with its right edge at x = right, within the rectangle's row.
Control* Text_Right(Container* area, Rect r, i32 right, const char* text);
// A picture control of the button row (its image-table picture) at the
// frame; null when the row's picture is not loaded.
Control* Row_Picture(Container* area, i32 row, Rect r, i32 frame = 0);
// The frame of a bar filled value of maximum: 0 for a maximum of 0 or
// less, never past the full bar.
i32 Bar_Frame(i64 value, i64 maximum);

// The elements (u is the unit shown).
void Name(Container* area, K2Object* u);
void Hit_Points(Container* area, K2Object* u);
void Mana(Container* area, K2Object* u);
void Experience(Container* area, K2Object* u);
void Level(Container* area, K2Object* u);
void Weapon_And_Damage(Container* area, K2Object* u);
void Effects(Container* area, K2Object* u);
void Speed_And_Sight(Container* area, K2Object* u);
void Structure_Yield(Container* area, K2Object* u);
void Status_Line(Container* area, K2Object* u);
// The amount and capacity of a resource site or ore place in the hit
// points' place: true when the unit is one.
bool Resource_Site(Container* area, K2Object* u);
bool Ore_Place(Container* area, K2Object* u);
void Product_Icons(Container* area, K2Object* u);

}  // namespace info_area
