// Connects the text tables to the definitions loader and to every screen,
// unit and layer that shows a message by number.
#pragma once

void Install_Text_Tables();
