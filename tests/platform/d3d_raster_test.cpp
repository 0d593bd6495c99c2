// The device's pictures against the plain rasteriser of d3d_fixture.cpp.
#include <algorithm>
#include <cmath>

#include "d3d_fixture.h"

namespace {
// The reference picture of a triangle list over a background, with the
// colour of each fragment from shade (nullopt: nothing written).
RefImage Reference(
    u32 background, const std::vector<D3DTLVERTEX>& list,
    const std::function<std::optional<u32>(const RefFragment&, const RefVertex*, u32 dst)>& shade,
    int width, int height) {
    RefImage image(width, height, background);
    // The bound i + 2 < size drops one or two vertices left over at the end, and an empty list
    // returns the bare background.
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        RefVertex v[3] = {Ref(list[i]), Ref(list[i + 1]), Ref(list[i + 2])};
        Ref_Triangle(width, height, v[0], v[1], v[2], [&](const RefFragment& f) {
            // The shader is handed the pixel as the earlier triangles of the list left it, so
            // overlapping triangles build up in list order.
            if (auto c = shade(f, v, image.at(f.x, f.y))) image.at(f.x, f.y) = *c;
        });
    }
    return image;
}

// Gouraud colour of a fragment.
u32 Gouraud(const RefFragment& f, const RefVertex* v) {
    // Components are mixed as doubles and rounded once, in Argb. With weights 0.5, 0.25 and 0.25
    // over reds of 255, 0 and 0, the mix is 127.5 before rounding.
    auto mix = [&](int shift) {
        return f.Mix(Ch(v[0].colour, shift), Ch(v[1].colour, shift), Ch(v[2].colour, shift));
    };
    return Argb(mix(24), mix(16), mix(8), mix(0));
}
}  // namespace

// White on black is compared without tolerance, since both survive 16-bit storage unchanged: a
// differing pixel is then a difference in coverage, not in rounding.
TEST_F(D3DDeviceTest, FlatCoverageIsExact) {
    State(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
    State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    State(D3DRENDERSTATE_ZENABLE, D3D_FALSE);
    // The rows put edges on, between and beyond pixel centres. In the last one the top edge at y
    // 6.5 runs through the centres of row 6, and as a top edge it takes them in; a rasteriser that
    // left them out would miss that row.
    struct Row {
        const char* what;
        float x[3], y[3];
    } rows[] = {
        {"whole pixels", {2, 30, 2}, {3, 3, 20}},
        {"edges through pixel centres", {2.5f, 20.5f, 8.5f}, {1.5f, 9.5f, 25.5f}},
        {"sub-pixel corners", {1.25f, 37.75f, 19.125f}, {0.375f, 5.625f, 30.875f}},
        {"counter-clockwise", {5, 9.5f, 33.25f}, {2, 28, 17.5f}},
        {"thin sliver", {0.5f, 39.5f, 39.5f}, {10.5f, 11.25f, 11.5f}},
        {"cut by the surface", {-12.5f, 55.25f, 20}, {-8, 14.5f, 47.75f}},
        {"horizontal top and bottom", {4, 16, 10}, {6.5f, 6.5f, 18.5f}},
    };
    for (const Row& r : rows) {
        Fill(0);
        std::vector<D3DTLVERTEX> tri;
        for (int i = 0; i < 3; ++i) tri.push_back(TL(r.x[i], r.y[i], 0.5f, 0xffffffff));
        Draw(D3DPT_TRIANGLELIST, tri);
        RefImage want = Reference(
            0xff000000, tri, [](auto&, auto*, u32) { return 0xffffffffu; }, kWidth, kHeight);
        RefImage got = Picture();
        int wrong = 0;
        for (size_t i = 0; i < want.pixels.size(); ++i) wrong += want.pixels[i] != got.pixels[i];
        EXPECT_EQ(wrong, 0) << r.what;
    }
}

TEST_F(D3DDeviceTest, TrianglesSharingEdgesWriteEachPixelOnce) {
    // Adding one red step per write shows any pixel written twice.
    State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    State(D3DRENDERSTATE_ZENABLE, D3D_FALSE);
    State(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_TRUE);
    State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    // Red 8 is one step at 5 bits. A pixel written once reads 0x08 in red, one written twice holds
    // step 2 and one missed stays at 0, so a gap in the coverage shows as clearly as an overlap.
    const u32 step = 0xff080000;
    // A fan of twelve around an off-centre point, and a grid of quads
    // split both ways, drawn as lists.
    std::vector<D3DTLVERTEX> fan{TL(17.3f, 14.6f, 0, step)};
    // The loop runs to 12 inclusive, so the rim's first point is repeated at a full turn and
    // closes the fan: 13 rim points and the centre give twelve triangles.
    for (int i = 0; i <= 12; ++i) {
        double t = i * 2 * M_PI / 12;
        fan.push_back(TL(float(17.3 + 13 * std::cos(t)), float(14.6 + 11 * std::sin(t)), 0, step));
    }
    std::vector<D3DTLVERTEX> grid;
    for (int gy = 0; gy < 3; ++gy) {
        for (int gx = 0; gx < 4; ++gx) {
            // Neighbouring cells get a shared corner from the same expression with the same
            // arguments, so its floats are identical and the edges match exactly. The 0.3 * x term
            // slants the rows, and the last row of corners, at y 32.5 and beyond, lies below the
            // surface.
            auto p = [&](int x, int y) {
                return TL(1.5f + x * 9.25f, 1 + y * 10.5f + 0.3f * x, 0, step);
            };
            D3DTLVERTEX a = p(gx, gy), b = p(gx + 1, gy), c = p(gx + 1, gy + 1), d = p(gx, gy + 1);
            if ((gx + gy) % 2)
                grid.insert(grid.end(), {a, b, c, a, c, d});
            else
                grid.insert(grid.end(), {a, b, d, b, c, d});
        }
    }
    for (int scene = 0; scene < 2; ++scene) {
        Fill(0);
        std::vector<D3DTLVERTEX> list;
        if (scene == 0) {
            Draw(D3DPT_TRIANGLEFAN, fan);
            for (size_t i = 1; i + 1 < fan.size(); ++i)
                list.insert(list.end(), {fan[0], fan[i], fan[i + 1]});
        } else {
            Draw(D3DPT_TRIANGLELIST, grid);
            list = grid;
        }
        // The shader ignores what is already there and returns the colour of a single write, so
        // the reference stays the same however many triangles touch a pixel.
        RefImage want = Reference(
            0xff000000, list, [](auto&, auto*, u32) { return 0xff080000u; }, kWidth, kHeight);
        int covered = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                EXPECT_EQ(Pixel(x, y), want.at(x, y))
                    << "scene " << scene << " at " << x << "," << y;
                covered += want.at(x, y) != 0xff000000;
            }
        }
        EXPECT_GT(covered, 300);
    }
}

TEST_F(D3DDeviceTest, GouraudInEveryPageLayout) {
    for (DDLayout layout : {DDLayout::RGB565, DDLayout::RGB555, DDLayout::BGR565}) {
        Make_Target(layout);
        State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        std::vector<D3DTLVERTEX> list{
            TL(1.5f, 2, 0.5f, 0xffff0000),       TL(38, 6.25f, 0.5f, 0xff00ff00),
            TL(12.75f, 30.5f, 0.5f, 0xff0000ff), TL(38, 6.25f, 0.5f, 0xff00ff00),
            TL(39, 31, 0.5f, 0xfff0e030),        TL(12.75f, 30.5f, 0.5f, 0xff0000ff)};
        Draw(D3DPT_TRIANGLELIST, list);
        RefImage want = Reference(
            0xff000000, list,
            [](const RefFragment& f, const RefVertex* v, u32) {
                return std::optional<u32>(Gouraud(f, v));
            },
            kWidth, kHeight);
        Expect_Close(want, Picture(), "gouraud");
    }
}

TEST_F(D3DDeviceTest, DepthTestKeepsTheNearerTriangle) {
    State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    // Two crossing triangles: the red one nearer on the left, the blue one
    // on the right; drawn in both orders.
    D3DTLVERTEX red[3] = {TL(0, 2, 0.2f, 0xffff0000), TL(40, 2, 0.8f, 0xffff0000),
                          TL(20, 30, 0.5f, 0xffff0000)};
    D3DTLVERTEX blue[3] = {TL(0, 4, 0.8f, 0xff0000ff), TL(40, 4, 0.2f, 0xff0000ff),
                           TL(20, 31, 0.5f, 0xff0000ff)};
    for (int order = 0; order < 2; ++order) {
        D3DRECT all{0, 0, kWidth, kHeight};
        // Depth goes back to 1 along with the colour; otherwise the second order would be tested
        // against depths left by the first.
        ASSERT_EQ(viewport->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0), D3D_OK);
        std::vector<D3DTLVERTEX> first(red, red + 3), second(blue, blue + 3);
        if (order) std::swap(first, second);
        Draw(D3DPT_TRIANGLELIST, first);
        Draw(D3DPT_TRIANGLELIST, second);
        // Depth of each triangle per pixel, then the smaller wins.
        std::vector<double> zr(size_t(kWidth) * kHeight, 2), zb = zr;
        // Both maps start at 2, beyond the depths used here, so a value above 1 marks a pixel the
        // triangle does not cover.
        auto depths = [&](const D3DTLVERTEX* t, std::vector<double>& z) {
            RefVertex v[3] = {Ref(t[0]), Ref(t[1]), Ref(t[2])};
            Ref_Triangle(kWidth, kHeight, v[0], v[1], v[2], [&](const RefFragment& f) {
                z[size_t(f.y) * kWidth + f.x] = f.Mix(v[0].z, v[1].z, v[2].z);
            });
        };
        depths(red, zr);
        depths(blue, zb);
        int contested = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                double r = zr[size_t(y) * kWidth + x], b = zb[size_t(y) * kWidth + x];
                if (r > 1 && b > 1) continue;
                if (r <= 1 && b <= 1) {
                    // Red's depth is 0.2 + 0.015x and blue's 0.8 - 0.015x, so they cross at x 20.
                    // At the centre 19.5 they are 0.4925 and 0.5075, which is 0.015 apart, and red
                    // must win.
                    if (std::fabs(r - b) < 0.01) continue;  // too close to call at 16 bits
                    ++contested;
                }
                EXPECT_EQ(Pixel(x, y), r < b ? 0xffff0000u : 0xff0000ffu)
                    << "order " << order << " at " << x << "," << y;
            }
        }
        EXPECT_GT(contested, 200);
    }
}

TEST_F(D3DDeviceTest, DefaultCullingDropsCounterClockwiseTriangles) {
    DWORD cull = 0;
    ASSERT_EQ(device->GetRenderState(D3DRENDERSTATE_CULLMODE, &cull), D3D_OK);
    EXPECT_EQ(cull, D3DCULL_CCW);
    // On screen, y down: (2,2) -> (30,2) -> (2,30) turns clockwise.
    Draw(D3DPT_TRIANGLELIST,
         {TL(2, 2, 0, 0xffffffff), TL(2, 30, 0, 0xffffffff), TL(30, 2, 0, 0xffffffff)});
    EXPECT_EQ(Pixel(5, 5), 0xff000000u);
    Draw(D3DPT_TRIANGLELIST,
         {TL(2, 2, 0, 0xffffffff), TL(30, 2, 0, 0xffffffff), TL(2, 30, 0, 0xffffffff)});
    EXPECT_EQ(Pixel(5, 5), 0xffffffffu);
    State(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
    // The previous draw left (5, 5) white, so it has to be cleared before black can show that the
    // triangle was dropped.
    Fill(0);
    Draw(D3DPT_TRIANGLELIST,
         {TL(2, 2, 0, 0xffffffff), TL(30, 2, 0, 0xffffffff), TL(2, 30, 0, 0xffffffff)});
    EXPECT_EQ(Pixel(5, 5), 0xff000000u);
}

TEST_F(D3DDeviceTest, WritesStayInsideTheViewport) {
    // The rectangle starts at 5, 4 and is 20 by 10, so it takes columns 5 to 24 and rows 4 to 13;
    // the quad reaches past it on all four sides.
    D3DVIEWPORT2 vp{sizeof(vp), 5, 4, 20, 10, -1, 1, 2, 2, 0, 1};
    ASSERT_EQ(viewport->SetViewport2(&vp), D3D_OK);
    State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    Draw(D3DPT_TRIANGLEFAN, {TL(-100, -100, 0, 0xffffffff), TL(500, -100, 0, 0xffffffff),
                             TL(500, 500, 0, 0xffffffff), TL(-100, 500, 0, 0xffffffff)});
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool inside = x >= 5 && x < 25 && y >= 4 && y < 14;
            EXPECT_EQ(Pixel(x, y), inside ? 0xffffffffu : 0xff000000u) << x << "," << y;
        }
}
