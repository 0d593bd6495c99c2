// The descriptors of the ranking view: the whole view (container 1001) and
// its list (container 1213) built from RankingRows.
#pragma once

#include "ui/controls/control_desc.h"

// The whole view with the radio buttons set from RankingKind and RankingTab.
const ControlDesc* Ranking_View_Desc();
// The list: header row and ten rows of RankingRows.
const ControlDesc* Ranking_List_Desc();
