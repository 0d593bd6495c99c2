/*
 * Wraps the motion module's cleanup so callers need not include its header.
 */
#include "tests/effects/shared_motions.h"

#include "render3d/models/motion.h"

void Free_Shared_Model_Motions() {
    Motion3D_Free_All();
}
