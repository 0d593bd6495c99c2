// Clean-ups after tests that load shapes through the shape hooks.
#pragma once

// Frees the model motions shared by name, for tests that cannot include the
// model motion header beside the unit motion one (their names clash).
void Free_Shared_Model_Motions();

// Unhooks the shape classes and frees the palettes and shared model motions
// the loaded shapes left behind.
void Free_Shape_Loading();
