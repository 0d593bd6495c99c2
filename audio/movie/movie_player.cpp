/*
 * Opens one Bink movie, decodes it frame by frame into a 16-bit buffer and puts each frame on the
 * screen. Open chooses the pixel format, the position and the scale, and NextFrame decodes, draws
 * and advances. Drawing goes either straight to the page as an image or through a tiled texture,
 * as textureMode says. Close releases everything and leaves the player ready for another Open.
 */
#include "audio/movie/movie_player.h"

#include <algorithm>
#include <cstring>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/display/primitives.h"
#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "platform/bink.h"

namespace {

constexpr std::size_t MOVIE_NAME_MAX = 260;
constexpr i32 MOVIE_PAGE = 1;

}  // namespace

i32 MoviePlayer::Open(const char* name, i32 atX, i32 atY, i32 scaleToScreen) {
    if (bink || !name) return 0;
    textureMode = scaleToScreen && Hardware_3D ? 1 : 0;
    const bool automatic = textureMode || (atX == -1 && atY == -1);
    // The texture tiles are ARGB1555, so the frames are decoded as 555 whatever the screen's
    // format; Draw adds the top bit.
    if (textureMode)
        surfaceType = BINKSURFACE555;
    else if (Screen_Format == PIXEL_RGB565)
        surfaceType = BINKSURFACE565;
    else if (Screen_Format == PIXEL_RGB555)
        surfaceType = BINKSURFACE555;
    else
        return 0;

    char stem[MOVIE_NAME_MAX];
    // The longest name that fits is 259 characters, which leaves room for the closing zero.
    if (std::strlen(name) >= sizeof stem) return 0;
    std::strcpy(stem, name);
    Strip_Extension(stem);
    if (!File_Exist(stem, "BIK")) return 0;
    const char* path = Normalize_File_Name(stem, "BIK");
    if (!path) return 0;
    bink = BinkOpen(path, 0);
    if (!bink) return 0;
    if (bink->Frames == 0) {
        Close();
        return 0;
    }
    width = static_cast<i32>(bink->Width);
    height = static_cast<i32>(bink->Height);
    frameCount = static_cast<i32>(bink->Frames);
    done = 0;
    scale = 1.0f;
    if (automatic && textureMode) {
        // The smallest ratio keeps the whole picture visible and its proportions intact. A 320 x
        // 240 movie on a 640 x 480 screen could grow by 2, but the limit makes it 1.5: 480 x 360
        // pixels, placed at x 80 and y 60.
        scale = std::min({static_cast<float>(Screen_Width) / static_cast<float>(width),
                          static_cast<float>(Screen_Height) / static_cast<float>(height),
                          MOVIE_MAX_SCALE});
        x = static_cast<i32>(
            (static_cast<float>(Screen_Width) - static_cast<float>(width) * scale) * 0.5f);
        y = static_cast<i32>(
            (static_cast<float>(Screen_Height) - static_cast<float>(height) * scale) * 0.5f);
    } else if (automatic) {
        x = (Screen_Width - width) / 2;
        y = (Screen_Height - height) / 2;
    } else {
        x = atX;
        y = atY;
    }
    // Two bytes a pixel in both surface formats.
    const u32 bytes = static_cast<u32>(width) * static_cast<u32>(height) * 2;
    frameBuffer = static_cast<u16*>(New_Mem(bytes));
    if (!frameBuffer) {
        Close();
        return 0;
    }
    std::memset(frameBuffer, 0, bytes);
    // From here on the texture owns frameBuffer, and the player keeps the pointer only to decode
    // into.
    if (textureMode) texture = CreateMovieTexture(frameBuffer, width, height);
    return 1;
}

i32 MoviePlayer::NextFrame() {
    if (!bink || !frameBuffer) return 0;
    // A frame that does not decode ends the movie here, with what was shown.
    if (BinkDoFrame(bink) != 0 ||
        BinkCopyToBuffer(bink, frameBuffer, width * 2, static_cast<u32>(height), 0, 0,
                         surfaceType) != 0) {
        done = 1;
        return 0;
    }
    Draw();
    BinkNextFrame(bink);
    done = bink->FrameNum == bink->Frames ? 1 : 0;
    return 1;
}

void MoviePlayer::Draw() {
    const DriverTable& d = Driver_Table;
    if (!textureMode) {
        Put_Image_Clipped(MOVIE_PAGE, 0, 0, static_cast<i16>(Screen_Width - 1),
                          static_cast<i16>(Screen_Height - 1), static_cast<i16>(x),
                          static_cast<i16>(y), frameBuffer, static_cast<u16>(width),
                          static_cast<u16>(height));
        return;
    }
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The top bit is the alpha bit of ARGB1555, which the 555 decode does not supply. Setting it
    // makes the picture opaque, while texels past the picture's edge stay 0. It has to be done for
    // each frame, since decoding overwrites the buffer.
    for (std::size_t i = 0; i < n; ++i) frameBuffer[i] |= 0x8000;
    if (d.Drv_Set_Viewport) d.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
    if (d.Drv_Clear_Z) d.Drv_Clear_Z();
    if (d.Drv_Fill_Rect)
        d.Drv_Fill_Rect(MOVIE_PAGE, 0, 0, 0, static_cast<u16>(Screen_Width),
                        static_cast<u16>(Screen_Height));
    if (d.Drv_Begin_Scene) d.Drv_Begin_Scene();
    MovieTexture_Draw(texture, x, y, scale);
    if (d.Drv_End_Scene) d.Drv_End_Scene();
}

void MoviePlayer::SetVolume(i32 v) {
    // Multiplied before dividing, so that small volumes do not round to 0; 127 gives exactly
    // BINK_VOLUME_FULL.
    if (bink) BinkSetVolume(bink, v * BINK_VOLUME_FULL / 127);
}

void MoviePlayer::Close() {
    if (bink) BinkClose(bink);
    bink = nullptr;
    // The buffer is freed once only: by the texture when there is one, otherwise here. Clearing
    // the pointers makes a second Close harmless and lets Open run again.
    if (texture)
        MovieTexture_Free(texture);
    else if (frameBuffer)
        Free_Mem(frameBuffer);
    texture = nullptr;
    frameBuffer = nullptr;
}
