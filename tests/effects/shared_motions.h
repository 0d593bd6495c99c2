// Frees the model motions shared by name, for tests that cannot include the
// model motion header beside the unit motion one (their names clash).
#pragma once

void Free_Shared_Model_Motions();
