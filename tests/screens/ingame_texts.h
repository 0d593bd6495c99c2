// The message texts the in-game panels name, for tests without the game's
// message table.
#pragma once

#include <cstdio>
#include <utility>
#include <vector>

#include "control/text/text_tables.h"

namespace ingametest {

// The message rows the panels show, ascending by id.
inline const std::vector<std::pair<i32, const char*>>& Ingame_Texts() {
    // Built on the first call and shared by later ones, so the reference can be kept. Tests
    // compare labels with these exact words, such as NOTICE or GAME OVER, so a changed text has to
    // be changed there as well.
    static const std::vector<std::pair<i32, const char*>> rows = {
        {4001, "OK"},
        {4121, "UNKNOWN"},
        {4210, "NATION FOUR"},
        {4211, "NATION FIVE"},
        {4212, "NATION ZERO"},
        {4213, "NATION ONE"},
        {4214, "NATION TWO"},
        {4215, "NATION THREE"},
        {4226, "NORMAL"},
        {4227, "HERO WARS"},
        {4228, "SHARE"},
        {4229, "MAP SETTING"},
        {4231, "TEAM 1"},
        {4232, "TEAM 2"},
        {4233, "TEAM 3 IS NAMED AT LENGTH"},
        {4234, "TEAM 4"},
        {4235, "TEAM 5"},
        {4236, "TEAM 6"},
        {4237, "TEAM 7"},
        {4238, "TEAM 8"},
        {4800, "GAME MENU"},
        {4855, "PAUSE"},
        {4857, "RESUME"},
        {4861, "BRIEFING"},
        {4880, "NOTICE"},
        {4892, "WAITING"},
        {4927, "VICTORY"},
        {4928, "DEFEAT"},
        {4929, "NO ENEMY LEFT"},
        {28091, "NO BRIEFING"},
        {28132, "RULED OUT"},
        {28136, "GAME OVER"},
        {28217, "VICTORY, UNREPORTED"},
        {28218, "CONNECTION LOST"},
        {28219, "DROPPING"},
        {28220, "PLEASE WAIT"}};
    return rows;
}

// Writes the rows over the start of the global table. It has to run before a panel that names a
// text is opened; the in-game fixture calls it in SetUp and clears the table again in TearDown.
inline void Load_Ingame_Texts() {
    const auto& rows = Ingame_Texts();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        errorMsgList[i].id = rows[i].first;
        // A text too long for the row is cut and still ends in a zero.
        std::snprintf(errorMsgList[i].text, sizeof errorMsgList[i].text, "%s", rows[i].second);
    }
    // Set last, to the number of rows written.
    ErrorMsgCount = static_cast<i32>(rows.size());
}

}  // namespace ingametest
