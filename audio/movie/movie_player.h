// One movie on the screen: its frames decoded into a 16-bit frame buffer and
// shown as an image on page 1, or, under a hardware 3D renderer, through a
// texture of 128 x 128 tiles over the buffer, scaled to the screen.
#pragma once

#include "platform/bink.h"
#include "platform/types.h"

class Texture;

constexpr i32 MOVIE_TILE_SIDE = 128;
constexpr float MOVIE_MAX_SCALE = 1.5f;

// The tiled texture over a frame buffer; it owns the buffer.
struct MovieTexture {
    u16* pixels;  // the frame buffer, width x height
    i32 width;
    i32 height;
    i32 rows;
    i32 columns;
    u32* tileRects;  // per tile: top-left and bottom-right, inclusive, packed
    Texture** tiles;
    u16* scratch;  // one tile's pixels on their way to the driver
};

// The texture over the buffer (rows x columns tiles of pixel format 6);
// every allocation failure is fatal.
MovieTexture* CreateMovieTexture(u16* frameBuffer, i32 width, i32 height);
// Frees the tiles, the tables and the frame buffer.
void MovieTexture_Free(MovieTexture* texture);
// Draws every tile, scaled, with the picture's corner at (x, y).
void MovieTexture_Draw(MovieTexture* texture, i32 x, i32 y, float scale);

class MoviePlayer {
  public:
    // 1 when the movie is open and ready; 0 otherwise (also when one is open).
    i32 Open(const char* name, i32 x, i32 y, i32 scaleToScreen);
    // Decodes, shows and moves past one frame; 0 without a movie or buffer,
    // or when the frame cannot be decoded (the movie is then done).
    i32 NextFrame();
    // v in 0..127.
    void SetVolume(i32 v);
    void Close();

    HBINK bink = nullptr;
    i32 width = 0;
    i32 height = 0;
    i32 frameCount = 0;
    i32 done = 0;
    i32 x = 0;
    i32 y = 0;
    u16* frameBuffer = nullptr;
    u32 surfaceType = 0;
    i32 textureMode = 0;
    MovieTexture* texture = nullptr;
    float scale = 1.0f;

  private:
    void Draw();
};
