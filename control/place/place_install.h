// The placement of structures joined to the battle panel, the battle view,
// the user-command executor, the selection and the units.
#pragma once

void Install_Placement();
