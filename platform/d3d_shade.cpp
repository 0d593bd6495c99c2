/*
 * Tells whether stage 0 depends on the texel: with the colour operation disabled the answer is no,
 * whatever the alpha settings say.
 */
#include "platform/d3d_shade.h"

bool D3D_Stage_Uses_Texture(const D3DStage& s) {
    if (s.colorOp == D3DTOP_DISABLE) return false;
    bool colour = s.colorArg1 == D3DTA_TEXTURE || s.colorArg2 == D3DTA_TEXTURE ||
                  s.colorOp == D3DTOP_BLENDTEXTUREALPHA;
    bool alpha = s.alphaOp != D3DTOP_DISABLE &&
                 (s.alphaArg1 == D3DTA_TEXTURE || s.alphaArg2 == D3DTA_TEXTURE ||
                  s.alphaOp == D3DTOP_BLENDTEXTUREALPHA);
    return colour || alpha;
}
