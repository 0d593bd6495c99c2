#pragma once

// Fills the hooks of the shell, the units and the machines that the frame
// clock, the latency command and the consistency vote answer.
void Install_Net_Lockstep();
