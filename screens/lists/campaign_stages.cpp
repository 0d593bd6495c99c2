// The fixed table of campaign stages: campaigns A to F, stages 1 to 5, each
// played on the map of its own name.
#include <cstdio>

#include "screens/lists/setup_lists.h"

namespace {

struct StageTable {
    CampaignStage stages[CAMPAIGN_COUNT][CAMPAIGN_STAGES];
};

StageTable Make_Stages() {
    StageTable table{};
    for (i32 c = 0; c < CAMPAIGN_COUNT; ++c)
        for (i32 s = 0; s < CAMPAIGN_STAGES; ++s) {
            CampaignStage& stage = table.stages[c][s];
            const char letter = static_cast<char>('A' + c);
            std::snprintf(stage.name, sizeof stage.name, "%c-%d", letter, s + 1);
            std::snprintf(stage.mapFile, sizeof stage.mapFile, "%c-%d.map", letter, s + 1);
        }
    return table;
}

const StageTable Stages = Make_Stages();

}  // namespace

i32 Campaign_StageCount(i32 campaign) {
    return campaign >= 0 && campaign < CAMPAIGN_COUNT ? CAMPAIGN_STAGES : 0;
}

const CampaignStage* Campaign_GetStage(i32 campaign, i32 stage) {
    if (campaign < 0 || campaign >= CAMPAIGN_COUNT || stage < 0 || stage >= CAMPAIGN_STAGES)
        return nullptr;
    return &Stages.stages[campaign][stage];
}
