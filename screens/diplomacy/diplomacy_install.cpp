/*
 * Connects the diplomacy panels to the screen table and their leftover choices to the battle
 * reset. Each panel number is registered with its create and flush functions. The reset is put in
 * front of whatever hook was there before, which is kept and called afterwards, so several modules
 * can share the one hook.
 */
#include "ai/team/team_tribute.h"
#include "control/duel/hero_duel.h"
#include "control/select/unit_control_hooks.h"
#include "screens/diplomacy/diplomacy_panels.h"
#include "ui/panel/panel_manager.h"
#include "units/unit/hero_fight.h"

namespace {

void (*Next_Reset)() = nullptr;

// A new battle forgets the last battle's offer with the unit control.
void Reset_Transfer_Neighbour() {
    ResetResourceTransfer();
    // The earlier hook may be null when nothing else was installed.
    if (Next_Reset) Next_Reset();
}

}  // namespace

void ResetResourceTransfer() {
    Tribute_Choice = TributeChoice{-1, 0, 0, 0};
    Duel_Request_Hero = -1;
}

void Install_Diplomacy_Screens() {
    Register_Screen(PANEL_CHAT_RECIPIENTS, Create_Chat_Recipients_Panel,
                    Flush_Chat_Recipients_Panel);
    Register_Screen(PANEL_TRADE_RESOURCES, Create_Trade_Panel, Flush_Trade_Panel);
    Register_Screen(PANEL_DUEL_CHALLENGE, Create_Duel_Challenge_Panel, Flush_Duel_Challenge_Panel);
    Register_Screen(PANEL_DUEL_ANSWER, Create_Duel_Answer_Panel, Flush_Duel_Answer_Panel);
    Register_Screen(PANEL_ALLIANCE_TOGGLES, Create_Alliance_Panel, Flush_Alliance_Panel);
    Register_Screen(PANEL_ALLIANCE_MERGE, Create_Alliance_Merge_Panel, Flush_Alliance_Merge_Panel);
    Register_Screen(PANEL_DIPLOMACY_HUB, Create_Diplomacy_Panel, Flush_Diplomacy_Panel);
    // Installing twice must not store this function as its own successor, or the reset would call
    // itself without end.
    if (Unit_Control_Hooks.resetNeighbours != Reset_Transfer_Neighbour) {
        Next_Reset = Unit_Control_Hooks.resetNeighbours;
        Unit_Control_Hooks.resetNeighbours = Reset_Transfer_Neighbour;
    }
}
