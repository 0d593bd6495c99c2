// The team's status block on the battle screen: ore, ki, population and the
// tribe's own limit, each row an icon and its numbers.
#include <cstdio>

#include "ai/team/team.h"
#include "ai/team/team_slots.h"
#include "core/shape/shape.h"
#include "core/shell/game_fonts.h"
#include "core/shell/game_info.h"
#include "engine/display/display_state.h"
#include "engine/text/font.h"
#include "engine/text/text.h"

namespace {

constexpr i32 TEAM_GAME = 2;
constexpr i32 ROW_STEP = 16;
constexpr i32 ICON_X = 10;
constexpr i32 TEXT_X = 34;
// Rows stand at y + 10, 26, 42 and, for the tribes that have a fourth, 58.
constexpr i32 FIRST_ROW_Y = 10;
// Icon table entries: definitions 26001..26005.
constexpr i32 ICON_POPULATION = 0;
constexpr i32 ICON_TOWERS = 1;
constexpr i32 ICON_KI = 2;
constexpr i32 ICON_LARGE = 3;
constexpr i32 ICON_ORE = 4;

// The team's own colour is used in a team game or when all teams are shown, otherwise a fixed one.
// The stored colour is split lowest byte first: 0x0080FF40 passes 64, 255, 128. Without a driver
// function the result is 0.
u32 Text_Colour(i32 colour) {
    GameInfoManager* gim = GetGameInfoManager();
    const bool teamColour = (gim && gim->subType == TEAM_GAME) ||
                            (Game_Info_Hooks.showAllTeams && Game_Info_Hooks.showAllTeams());
    if (!Driver_Table.Drv_Make_Color) return 0;
    if (teamColour)
        return Driver_Table.Drv_Make_Color(colour & 0xFF, (colour >> 8) & 0xFF,
                                           (colour >> 16) & 0xFF);
    return Driver_Table.Drv_Make_Color(255, 255, 0);
}

// Icon and text do not depend on each other: a missing icon leaves the text in its place, and
// without a font the icon is still drawn.
void Draw_Row(i32 x, i32 y, i32 icon, const char* text, u32 colour) {
    if (Shape* s = Team_Status_Icons[icon]) s->DrawAt(x + ICON_X, y);
    Font* font = SystemFont ? Font_Record(SystemFont) : nullptr;
    if (!font) return;
    // Flags, colour and cursor are set on the font first because Draw_Text takes only the font and
    // the text.
    Set_Font_Flags(SystemFont, FONT_TRANSPARENT);
    font->textColor = static_cast<i32>(colour);
    Set_Font_Cursor(SystemFont, x + TEXT_X, y);
    Draw_Text(SystemFont, text);
}

}  // namespace

void TeamRecord::DrawStatusLine(i32 x, i32 y, i32 offset, i32 flags) {
    const i32 left = x + offset;
    const u32 colour = Text_Colour(this->colour);
    // The longest text, two negative ten-digit numbers and a slash, takes 24 bytes with its end.
    char text[32];
    i32 row = y + FIRST_ROW_Y;
    std::snprintf(text, sizeof text, "%d", GetOre());
    Draw_Row(left, row, ICON_ORE, text, colour);
    row += ROW_STEP;
    std::snprintf(text, sizeof text, "%d", GetKi());
    Draw_Row(left, row, ICON_KI, text, colour);
    row += ROW_STEP;
    std::snprintf(text, sizeof text, "%d/%d", GetLimit(LIMIT_POPULATION_USED),
                  GetLimit(LIMIT_POPULATION_CAPACITY));
    Draw_Row(left, row, ICON_POPULATION, text, colour);
    row += ROW_STEP;
    // Tribes 2 and 0 get a fourth row for their own limit; for other tribes the block ends after
    // population.
    if (tribe == 2) {
        std::snprintf(text, sizeof text, "%d/%d", GetLimit(LIMIT_LARGE_USED),
                      GetLimit(LIMIT_LARGE_CAPACITY));
        Draw_Row(left, row, ICON_LARGE, text, colour);
    } else if (tribe == 0) {
        std::snprintf(text, sizeof text, "%d/%d", GetLimit(LIMIT_TOWERS_USED),
                      GetLimit(LIMIT_TOWER_CAPACITY));
        Draw_Row(left, row, ICON_TOWERS, text, colour);
    }
}
