// Fills the command-line start's hooks into the front end: the installation
// folder, the chat settings and the selected name.
#pragma once

void Install_CmdLine_Front_Hooks();
