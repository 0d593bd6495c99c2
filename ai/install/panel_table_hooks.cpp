#include "ai/install/panel_table_hooks.h"

#include "ai/team/team.h"
#include "control/panel/panel_tables.h"

void Install_Panel_Table_Game_Hooks() {
    Install_Panel_Table_Hooks();
    Panel_Table_Hooks.teamSide = [](i32 teamNumber) {
        const TeamRecord* team = Team_Of_Number(teamNumber);
        return team ? team->nation : 0;
    };
}
