// Puts the spell classes into the bullet factory and registers their jobs.
#pragma once

void Install_Spells();
