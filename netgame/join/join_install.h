// Points the shell's network hooks, the session's guaranteed send, the
// receive hooks and the link's session-layer connect at the transports.
#pragma once

void Install_Net_Join();
