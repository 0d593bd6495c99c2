#pragma once

// Puts the hook manager in its place: the tick job under its job id, the
// shell's reset, start and save steps, and the posting of every game event
// the world and the units report.
void Install_GmAI_Hooks();
