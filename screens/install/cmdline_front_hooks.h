// Fills the command-line start's hooks into the front end: the installation
// folder, the chat settings, the stored names and the set-up record.
#pragma once

void Install_CmdLine_Front_Hooks();
