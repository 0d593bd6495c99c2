/*
 * Gives the build order library its inputs, the order id and the one-on-one flag, each worked out
 * anew at every call from the current game.
 */
#include "ai/buildorder/build_order.h"
#include "ai/search/team_queries.h"
#include "core/shell/game_info.h"

namespace {

constexpr i32 FIRST_CAMPAIGN_ORDER = 301;
constexpr i32 MISSIONS_PER_CAMPAIGN = 5;

}  // namespace

BuildOrderLibrary BuildOrderLibrary_Linked() {
    return {{DLL_Get_ARN_Build_Order, DLL_Get_TESK_Build_Order, DLL_Get_MIRA_Build_Order}};
}

BuildOrderLibrary Build_Order_Library = BuildOrderLibrary_Linked();
BuildOrderHooks Build_Order_Hooks;

i32 BuildOrder_OrderId() {
    const GameInfoManager* info = GetGameInfoManager();
    if (!info || info->gameType != GAME_CAMPAIGN) return 0;
    i32 campaign = 0;
    i32 mission = 0;
    if (Build_Order_Hooks.campaignPlayed) Build_Order_Hooks.campaignPlayed(&campaign, &mission);
    // Campaign 2, mission 3 gives 2 x 5 + 3 + 301 = 314; with no hook set it is 301.
    return campaign * MISSIONS_PER_CAMPAIGN + mission + FIRST_CAMPAIGN_ORDER;
}

i32 BuildOrder_IsOneOnOne() {
    return CountComputerTeams() == 1 && CountHumanTeams() == 1 ? 1 : 0;
}
