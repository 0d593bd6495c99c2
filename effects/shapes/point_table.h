// Point tables: the triangles, read from a .WRF file of a sprite shape's
// name, on which the shape receives projected shadows; and the shadow draw
// that the textured sprite shapes share.
#pragma once

#include "platform/types.h"
#include "render3d/math/mesh.h"

class Shape;
struct TiledImage;
struct TileClip;

// Per vertex: x and y are screen offsets from the shape's origin; z keeps
// the file's third value bit for bit (never drawn); u, v are written before
// each use; viewX holds the ground y, the y at which the vertex lies on the
// ground plane, from which v is taken.
struct PointTriangle {
    MeshVertex v[3];
};
static_assert(sizeof(PointTriangle) == 156);

constexpr i32 WRF_HEADER_SIZE = 8;
constexpr i32 WRF_TRIANGLE_SIZE = 48;

// NAME with its extension replaced by .WRF: the triangles and their count,
// or null (count 0) for a missing, empty, short or bad file or a count the
// file is too small for. A name longer than 256 characters is fatal.
PointTriangle* ReadPointTable(const char* name, i32* count);
void Free_Point_Table(PointTriangle* table);

// The projected shadows falling on SHAPE, drawn with the corner (image
// upper-left) at (cornerX, cornerY): over the point table's triangles when
// there is one, else over the frame image's tiles inside the clip. Returns
// the number of shadows drawn.
i32 DrawReceivedShadows(const Shape& shape, PointTriangle* points, i32 pointCount,
                        TiledImage* frameImage, const TileClip& clip, i32 cornerX, i32 cornerY);
