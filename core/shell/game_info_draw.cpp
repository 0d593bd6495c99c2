/*
 * Draws the status lines of the teams the local player may see, then the game clock. The local
 * team's line comes first and the others follow in slot order, while hooks decide whether all
 * teams are shown and whether the clock appears. Without a local team no line is drawn, but the
 * clock still can be.
 */
#include <cstdio>

#include "core/shell/game_fonts.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/display/display_state.h"
#include "engine/text/font.h"
#include "engine/text/text.h"

namespace {
constexpr i32 STATUS_LINE_STEP = 80;
constexpr i32 TEAM_GAME = 2;

// Takes the slot index as t's team number. The last two tests need the alliance flag from both
// sides, so a one-sided alliance shows nothing.
bool Mutual_Ally(const Team* t, i32 slot, const Team* local) {
    return t->IsAllied(slot) && local->IsAllied(slot) && t->IsAllied(local->Number());
}

void Draw_Clock() {
    Font* font = SystemFont ? Font_Record(SystemFont) : nullptr;
    if (!font) return;
    char text[16];
    Format_Game_Clock(text, sizeof text, GameTick);
    // On an 800 by 600 screen the text starts at (720, 428) and the viewport ends at (799, 448).
    const i32 x = Screen_Width - 80, y = Screen_Height - 172;
    font->textColor = -1;
    font->cursorX = static_cast<i16>(x);
    font->cursorY = static_cast<i16>(y);
    if (Driver_Table.Drv_Set_Viewport)
        Driver_Table.Drv_Set_Viewport(x, y, Screen_Width - 1, Screen_Height - 152);
    Draw_Text(SystemFont, text);
}
}  // namespace

void Format_Game_Clock(char* out, u32 size, u32 tick) {
    // An hour is 108000 ticks and a minute 1800, so tick 113430 gives 01:03:01.
    std::snprintf(out, size, "%02u:%02u:%02u", tick / 108000, tick % 108000 / 1800,
                  tick % 1800 / 30);
}

void DrawTeamStatusAndClock(i32 x, i32 y) {
    GameInfoManager* gim = GetGameInfoManager();
    Team* local = gim ? gim->localTeam : nullptr;
    if (local) {
        local->DrawStatusLine(x, y, 0, 0);
        const bool all = Game_Info_Hooks.showAllTeams && Game_Info_Hooks.showAllTeams();
        i32 offset = STATUS_LINE_STEP;
        for (i32 i = 0; i < gim->teamCount && i < MAX_TEAMS; ++i) {
            Team* t = gim->teams[i];
            if (!t || t == local) continue;
            bool shown = all ? t->Kind() != TEAM_KIND_NEUTRAL
                             : gim->subType == TEAM_GAME && Mutual_Ally(t, i, local);
            if (!shown) continue;
            t->DrawStatusLine(x, y, offset, 0);
            // Moves on only after a drawn line, so hidden teams leave no gap.
            offset += STATUS_LINE_STEP;
        }
    }
    if (Game_Info_Hooks.showGameClock && Game_Info_Hooks.showGameClock()) Draw_Clock();
}
