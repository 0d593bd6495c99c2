// Lets the battle's start run the synchronisation thread and the session's
// close stop it.
#pragma once

void Install_Net_Receive();
