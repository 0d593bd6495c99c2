/*
 * Writes the definition row that ties the marker's effect id to the glow picture.
 */
#include "tools/demo/demo_target_marker.h"

#include "tools/demo/demo_defs.h"
#include "tools/formats/def_row_writer.h"

std::string Demo_Target_Marker_Row() {
    return Effect_Row(DEMO_TARGET_MARKER, DEMO_GLOW_NAME).str();
}
