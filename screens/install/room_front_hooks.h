// Fills the network game room's hooks into the front end: whether this
// machine hosts and the connection kind the connection screens chose.
#pragma once

void Install_Room_Front_Hooks();
