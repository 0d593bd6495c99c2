// Points the shell's network hooks, the session's guaranteed send and the
// receive hooks at the transports.
#pragma once

void Install_Net_Join();
