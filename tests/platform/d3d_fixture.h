// A Direct3D device drawing on a small 16-bit surface with a depth buffer,
// and the plain per-pixel rasteriser the device is checked against.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3d.h"

// A picture of 8-bit ARGB pixels.
struct RefImage {
    int width = 0, height = 0;
    std::vector<u32> pixels;
    RefImage(int w, int h, u32 fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    u32& at(int x, int y) { return pixels[size_t(y) * width + size_t(x)]; }
};

struct RefVertex {
    double x, y, z;
    u32 colour;
    double u, v;
};

// What the shader sees at a covered pixel centre: barycentric weights of
// the three vertices and the pixel position.
struct RefFragment {
    int x, y;
    double w[3];
    double Mix(double a, double b, double c) const { return w[0] * a + w[1] * b + w[2] * c; }
};

// Calls shade for every pixel whose centre (x + 0.5, y + 0.5) the triangle
// covers: inside, or on an edge that is a top or a left edge. Both windings
// are drawn (no culling).
void Ref_Triangle(int width, int height, const RefVertex& a, const RefVertex& b, const RefVertex& c,
                  const std::function<void(const RefFragment&)>& shade);

// An 8-bit component at 5-bit precision, as a 16-bit page keeps it.
inline int Ref_Step5(u32 c) {
    return int(c >> 3);
}

// The component of an ARGB colour at a shift (24 alpha .. 0 blue).
inline u32 Ch(u32 argb, int shift) {
    return argb >> shift & 0xff;
}
// An ARGB colour of components rounded and kept to 0..255.
u32 Argb(double a, double r, double g, double b);
RefVertex Ref(const D3DTLVERTEX& v);
// Every colour component of the two pictures within one 5-bit step.
void Expect_Close(const RefImage& want, const RefImage& got, const std::string& what);

class D3DDeviceTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 32;
    void SetUp() override;
    void TearDown() override;
    // A fresh target (and depth buffer) in the given page layout.
    void Make_Target(DDLayout layout, int width = kWidth, int height = kHeight);
    // Draws vertices inside a scene.
    void Draw(D3DPRIMITIVETYPE type, std::vector<D3DTLVERTEX> vertices);
    void Fill(u32 argb);  // the whole target through a clear
    // The target's pixel, widened to 8-bit ARGB (alpha 255).
    u32 Pixel(int x, int y);
    RefImage Picture();
    // A texture surface of the format with the given texels (ARGB for RGB
    // formats, indices for PAL8), bound to stage 0.
    IDirectDrawSurface4* Bind_Texture(D3DFormat format, int w, int h,
                                      const std::vector<u32>& texels,
                                      IDirectDrawPalette* palette = nullptr);
    void State(D3DRENDERSTATETYPE state, DWORD value);
    void Stage(D3DTEXTURESTAGESTATETYPE state, DWORD value);

    IDirectDraw4* dd = nullptr;
    IDirect3D3* d3d = nullptr;
    IDirectDrawSurface4* target = nullptr;
    IDirectDrawSurface4* zbuffer = nullptr;
    IDirect3DDevice3* device = nullptr;
    IDirect3DViewport3* viewport = nullptr;
    IDirect3DTexture2* texture = nullptr;
    IDirectDrawSurface4* textureSurface = nullptr;
    GUID deviceGuid{};
};

D3DTLVERTEX TL(float x, float y, float z, u32 colour, float u = 0, float v = 0);
