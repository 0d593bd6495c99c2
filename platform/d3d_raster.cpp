#include "platform/d3d_raster.h"

void D3D_Raster_Triangle(const D3DDrawContext&, const D3DTLVERTEX&, const D3DTLVERTEX&,
                         const D3DTLVERTEX&, const D3DTLVERTEX&) {}
