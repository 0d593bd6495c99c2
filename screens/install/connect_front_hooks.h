// Fills the connection screens' hooks into the front end: the shared board,
// the main-menu commands, the map folder and its list, the stored names.
#pragma once

void Install_Connect_Front_Hooks();
