/*
 * Holds the one shared table of layers, all null at first.
 */
#include "control/repaint/repaint_layers.h"

RepaintLayers Repaint_Layers;
