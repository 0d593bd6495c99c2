#include "core/object/object_grid.h"

MapObjectGrid Map_Object_Grid;
