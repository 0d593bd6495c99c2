// Points the hooks of the layers below at the network session: the message
// header's sender, stamp and frame, the machines' session calls, the command
// path's send, the battle's seed and the shell's network steps.
#pragma once

void Install_Net_Session();
