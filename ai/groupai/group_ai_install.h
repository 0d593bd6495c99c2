#pragma once

// The shell's group-AI steps: GroupAI_Reset and GroupAI_Free before and
// after a battle, and the reset of the pending command lists.
void Install_GroupAI();
