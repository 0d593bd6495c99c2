// Registers the connection set-up screens of this folder: the network game
// menu (4), the host screens (19, 41, 38, 39) and the notices (17, 18).
#pragma once

void Install_Connect_Screens();
