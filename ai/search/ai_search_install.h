// Points the units' target searches at the computer's own.
#pragma once

void Install_AI_Search_Hooks();
