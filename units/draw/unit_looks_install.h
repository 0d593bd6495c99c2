#pragma once

// Gives every unit made from now on its shadow and selection marker.
void Install_Unit_Looks();
