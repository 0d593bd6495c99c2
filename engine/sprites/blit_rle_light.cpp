/*
 * Generates the five routines that brighten the page by a sprite.
 */
#include "engine/sprites/blit_rle_family.h"

BLIT_RLE_FAMILY(Blit_RLE_Light, LightMode{})
