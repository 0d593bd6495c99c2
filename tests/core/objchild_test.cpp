// The drawable object: animation, its draw tile in the object grid, drawing
// through a recording shape, and reference counting.
#include <cmath>

#include "core/instance/instance_table.h"
#include "core/sched/scheduler.h"
#include "tests/core/objchild_fixture.h"

namespace objchild_test {
namespace {

class Animation : public ObjChildEnv {};

// A result of 0 marks a wrap. With four frames, 3 + 1 goes to 0 and 0 - 1 goes to 3, both
// answering 0; steps inside the range, and a step of zero, answer 1.
TEST_F(Animation, StepAndSetFrame) {
    RecShape s(4, 1);
    struct Case {
        i16 from, step;
        i32 result;
        i16 to;
    } cases[] = {{3, 1, 0, 0}, {2, 1, 1, 3}, {0, -1, 0, 3}, {1, -1, 1, 0}, {0, 0, 1, 0}};
    for (const Case& c : cases) {
        Probe o;
        o.SetMotion(&s);
        o.frame = c.from;
        o.frameStep = c.step;
        EXPECT_EQ(o.StepFrame(), c.result) << c.from << " " << c.step;
        EXPECT_EQ(o.GetFrame(), c.to) << c.from << " " << c.step;
    }
    Probe o;
    o.SetMotion(&s);
    // Valid frames run from 0 to 3 here. The refused calls answer 0, and the caller has to check
    // for that.
    EXPECT_EQ(o.SetFrame(4), 0);
    EXPECT_EQ(o.SetFrame(-1), 0);
    EXPECT_EQ(o.SetFrame(3), 1);
    EXPECT_EQ(o.GetFrame(), 3);
    o.PlayBackward();
    EXPECT_EQ(o.StepFrame(), 1);
    EXPECT_EQ(o.GetFrame(), 3);
    o.PlayForward();
    EXPECT_EQ(o.StepFrame(), 0);
    EXPECT_EQ(o.GetFrame(), 0);
}

// With no frames a backward step ends at 0, not at -1, so the frame cannot become a negative
// index. A count below zero is treated as a corrupted object and is fatal.
TEST_F(Animation, AnEmptyShapeWrapsToZeroAndANegativeCountIsFatal) {
    Probe o;
    o.frameStep = -1;
    EXPECT_EQ(o.StepFrame(), 0);
    EXPECT_EQ(o.GetFrame(), 0);
    o.frameCount = -2;
    EXPECT_EQ(Fatal_Of([&] { o.StepFrame(); }), 2053360);
}

// Setting the shape the object already has keeps its frame, so callers can repeat the call without
// restarting the animation. Another shape starts at frame 0, and the step direction stays in both
// cases.
TEST_F(Animation, SetMotionKeepsTheCurrentShapesFrame) {
    RecShape a(5, 1);
    RecShape b(3, 1);
    Probe o;
    EXPECT_EQ(o.SetMotion(nullptr), 0);
    EXPECT_EQ(o.SetMotion(&a), 1);
    o.SetFrame(2);
    o.frameStep = -1;
    EXPECT_EQ(o.SetMotion(&a), 1);
    EXPECT_EQ(o.GetFrame(), 2);
    EXPECT_EQ(o.SetMotion(&b), 1);
    EXPECT_EQ(o.GetFrame(), 0);
    EXPECT_EQ(o.GetFrameCount(), 3);
    EXPECT_EQ(o.frameStep, -1);
    EXPECT_EQ(o.SetMotionReverse(nullptr), 0);
    // The reverse form starts at the last frame: shape b has three, so the frame is 2.
    EXPECT_EQ(o.SetMotionReverse(&b), 1);
    EXPECT_EQ(o.GetFrame(), 2);
}

// The first part has no angle of its own, so bones are parts minus one, held between 0 and 3. Four
// parts give 3 bones, and nine parts also give 3, because the object stores three angles.
TEST_F(Animation, BoneCountStaysWithinTheThreeAngles) {
    struct Case {
        i32 parts;
        i32 bones;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {9, 3}};
    for (const Case& c : cases) {
        RecShape s(1, c.parts);
        Probe a;
        a.SetMotion(&s);
        EXPECT_EQ(a.GetBoneCount(), c.bones) << c.parts;
        Probe b;
        b.SetMotionReverse(&s);
        EXPECT_EQ(b.GetBoneCount(), c.bones) << c.parts;
    }
    // Three parts give two bones, so indexes 0 and 1 are valid. Setting any other index answers 0,
    // and reading one gives 0.0 without touching memory outside the array.
    RecShape s(1, 3);
    Probe o;
    o.SetMotion(&s);
    EXPECT_EQ(o.SetBoneAngle(1, 0.5f), 1);
    EXPECT_EQ(o.AddBoneAngle(1, 0.25f), 1);
    EXPECT_EQ(o.GetBoneAngle(1), 0.75f);
    EXPECT_EQ(o.SetBoneAngle(2, 1.0f), 0);
    EXPECT_EQ(o.SetBoneAngle(-1, 1.0f), 0);
    EXPECT_EQ(o.GetBoneAngle(3), 0.0f);
    EXPECT_EQ(o.GetBoneAngle(-1), 0.0f);
}

// Without a shape, stepping answers 0, the same value as a wrap, so callers cannot tell the two
// apart by the result. Clearing an absent key shape still answers 1.
TEST_F(Animation, KeyShapesStepThroughTheirFramesWithoutAShapeNot) {
    Probe o;
    EXPECT_EQ(o.StepKeyShape(), 0);
    EXPECT_EQ(o.StepTextureShape(), 0);
    EXPECT_EQ(o.ClearKeyShape(), 1);
    EXPECT_EQ(o.HasKeyShape(), 0);
}

// Size queries accept an object without a shape, giving width 0 and height 1, but working out
// corners or the tile link is fatal. Each of the three has its own code, which tells them apart in
// a report.
TEST_F(Animation, ShapeSizeAndCorners) {
    Probe o;
    EXPECT_EQ(o.GetShapeWidth(), 0);
    EXPECT_EQ(o.GetShapeHeight(), 1);
    u32 p = 0;
    EXPECT_EQ(Fatal_Of([&] { o.CalcDrawUL(&p); }), 2053364);
    EXPECT_EQ(Fatal_Of([&] { o.CalcDrawLR(&p); }), 2053365);
    EXPECT_EQ(Fatal_Of([&] { o.UpdateTileLink(); }), 2053361);
    RecShape s(1, 1);
    o.SetMotion(&s);
    EXPECT_EQ(o.GetShapeWidth(), 40);
    EXPECT_EQ(o.GetShapeHeight(), 30);
    o.SetPositionRaw(Pack_XY(130, 70), 0);
    // Stores the corners that the Get calls read. From (130, 70) they become (120, 50) and (159,
    // 79).
    o.UpdateDrawRect();
    o.GetDrawUL(&p);
    EXPECT_EQ(p, Pack_XY(120, 50));
    o.GetDrawLR(&p);
    EXPECT_EQ(p, Pack_XY(159, 79));
    o.SetPositionRaw(Pack_XY(10, 10), 0);
    // The Calc calls work from the present position, so they give new corners without another
    // UpdateDrawRect. The upper edge may go negative: 10 - 20 = -10.
    EXPECT_EQ(*o.CalcDrawLR(&p), Pack_XY(39, 19));
    EXPECT_EQ(*o.CalcDrawUL(&p), Pack_XY(0, -10));
}

class DrawTiles : public ObjChildEnv {};

// Position (70, 130) falls in column 70 / 64 = 1 and row 130 / 64 = 2. The draw value is cleared
// on removal, and removing an object that is not inserted is fatal.
TEST_F(DrawTiles, InsertNeedsAShapeAndHappensOnce) {
    Probe o;
    o.SetPositionRaw(Pack_XY(70, 130), 0);
    EXPECT_EQ(o.Insert2Map(), 0);
    EXPECT_EQ(o.IsInserted(), 0);
    RecShape s(1, 1);
    o.SetMotion(&s);
    EXPECT_EQ(o.Insert2Map(), 1);
    EXPECT_EQ(o.IsInserted(), 1);
    EXPECT_EQ(o.Insert2Map(), 0);
    EXPECT_EQ(Cell(1, 2), std::vector<K2Object*>{&o});
    o.SetDrawValue(5);
    EXPECT_EQ(o.RemoveFromMap(), 1);
    EXPECT_TRUE(Cell(1, 2).empty());
    EXPECT_EQ(o.GetDrawValue(), 0);
    EXPECT_EQ(Fatal_Of([&] { o.RemoveFromMap(); }), 81237);
}

// x = 576 is column 9 of a grid with four, so no cell is touched, but the object still counts as
// inserted. Removal through Destroy must cope with that and not expect to find it in a cell.
TEST_F(DrawTiles, OutsideTheGridTheFlagIsStillSet) {
    RecShape s(1, 1);
    Probe o;
    o.SetMotion(&s);
    o.SetPositionRaw(Pack_XY(64 * 9, 0), 0);
    EXPECT_EQ(o.Insert2Map(), 1);
    EXPECT_EQ(o.IsInserted(), 1);
    EXPECT_TRUE(g_cells.empty());
    EXPECT_EQ(o.Destroy(), 1);
    EXPECT_EQ(o.IsInserted(), 0);
    EXPECT_EQ(o.GetLifeState(), 1);
}

// The result tells whether the cell changed: 1 for the same cell, 2 for a move to another. The
// upper limits are 4 * 64 - 1 = 255 and 3 * 64 - 1 = 191. The rows run in order on one object, so
// each starts where the one before it ended.
TEST_F(DrawTiles, SetPositionClampsAndMovesBetweenCells) {
    RecShape s(1, 1);
    Probe o;
    o.SetMotion(&s);
    o.Place(Pack_XY(10, 10), 0);
    struct Case {
        i16 x, y, z;
        i32 result;
        i16 storedX, storedY;
        i32 column, row;
    } cases[] = {
        {-5, 10, 0, 1, 0, 10, 0, 0},        // negative x becomes 0
        {0, 10, 0, 1, 0, 10, 0, 0},         // unchanged
        {40, 63, 0, 1, 40, 63, 0, 0},       // inside the cell
        {40, 63, 7, 1, 40, 63, 0, 0},       // z alone
        {70, 63, 7, 2, 70, 63, 1, 0},       // next column
        {900, 70, 7, 2, 255, 70, 3, 1},     // past the right edge
        {255, 1000, 7, 2, 255, 191, 3, 2},  // past the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(o.SetPosition(Pack_XY(c.x, c.y), c.z), c.result);
        EXPECT_EQ(o.x, c.storedX);
        EXPECT_EQ(o.y, c.storedY);
        EXPECT_EQ(o.z, c.z);
        EXPECT_EQ(Cell(c.column, c.row), std::vector<K2Object*>{&o});
        // Counting across all cells catches an old entry left behind by a move, which the check of
        // the new cell alone would miss.
        std::size_t listed = 0;
        for (auto& cell : g_cells) listed += cell.second.size();
        EXPECT_EQ(listed, 1u);
    }
}

TEST_F(DrawTiles, AnObjectNeverInsertedIsNeverListed) {
    RecShape s(1, 1);
    Probe o;
    o.SetMotion(&s);
    // The position changes to another cell, yet the answer is 1, since an object that is not
    // inserted has no listing to move.
    EXPECT_EQ(o.SetPosition(Pack_XY(200, 100), 3), 1);
    EXPECT_EQ(o.x, 200);
    EXPECT_EQ(o.z, 3);
    EXPECT_TRUE(g_cells.empty());
    Probe bare;
    EXPECT_EQ(bare.SetPosition(Pack_XY(200, 100), 3), 1);
    EXPECT_EQ(bare.y, 100);
}

TEST_F(DrawTiles, PlacingTwiceIsRefusedBeforeAnythingChanges) {
    RecShape s(1, 1);
    Probe o;
    o.SetMotion(&s);
    EXPECT_EQ(o.Place(Pack_XY(10, 10), 0), 1);
    // The check comes before any write: the fatal report leaves Place while x is still 10 and the
    // first cell still lists the object. The message shows the refused position, not the present
    // one.
    EXPECT_EQ(Fatal_Of([&] { o.Place(Pack_XY(200, 150), 0); }), 81232232);
    EXPECT_STREQ(SystemErrorText, "Already Inserted in K2Object::Place(0) (200,150,0)\n");
    EXPECT_EQ(o.x, 10);
    EXPECT_EQ(Cell(0, 0), std::vector<K2Object*>{&o});
    EXPECT_TRUE(Cell(3, 2).empty());
}

// With a grid of size zero there is no edge to clamp to, so 9000 is kept. The tile is still
// tracked: 5000 / 64 = 78 and 9000 / 64 = 140 differ, hence the answer 2.
TEST_F(DrawTiles, WithoutAMapNoCellsAndNoUpperClamp) {
    Map_Object_Grid = {};
    RecShape s(1, 1);
    Probe o;
    o.SetMotion(&s);
    EXPECT_EQ(o.Place(Pack_XY(5000, 10), 0), 1);
    EXPECT_EQ(o.SetPosition(Pack_XY(9000, 20), 0), 2);
    EXPECT_EQ(o.x, 9000);
    EXPECT_EQ(o.RemoveFromMap(), 1);
}

class Drawing : public ObjChildEnv {
  protected:
    // Declared before the object that points to it, so the shape is destroyed after that object.
    RecShape shape{4, 4};
    Probe o;
    void SetUp() override {
        ObjChildEnv::SetUp();
        o.SetMotion(&shape);
        o.SetPositionRaw(Pack_XY(100, 60), 30);
    }
    // Needs at least one logged call, because back() on an empty vector is undefined.
    std::string Last() const { return shape.log.back(); }
};

// The draws and the shape queries called here answer 0 without a shape instead of reporting a
// fatal error, unlike the corner calculations.
TEST_F(Drawing, WithoutAShapeNothingIsDrawn) {
    Probe bare;
    const i16 point[3] = {1, 2, 3};
    EXPECT_EQ(bare.Draw(0, 0, 0), 0);
    EXPECT_EQ(bare.DrawSimple(), 0);
    EXPECT_EQ(bare.DrawAt(0, 0, 0, point), 0);
    i32 a = 0;
    EXPECT_EQ(bare.ShapeTest(0, &a, &a, &a), 0);
    EXPECT_EQ(bare.FindShapePoint(5, &a, &a, &a), 0);
    EXPECT_EQ(bare.ShapeQueryA(), 0);
    EXPECT_EQ(bare.ShapeQueryC(&a, &a), 0);
}

TEST_F(Drawing, PlainDrawUsesLightColourShadingOnAndTheViewOrigin) {
    o.SetLightColor(10, 20, 30);
    // The view origin is added to the position: 100 + 5 = 105 and 60 - 6 = 54. Colour scale is off
    // by default, so its values are not sent to the shape.
    EXPECT_EQ(o.Draw(0, 0, Pack_XY(5, -6)), 1);
    EXPECT_TRUE(shape.Has("SetColor 10 20 30"));
    EXPECT_TRUE(shape.Has("SetDrawZ 30"));
    EXPECT_EQ(Last(), "DrawClipped 105 54 shading 1 mark 0 mode 0");
    EXPECT_FALSE(shape.Has("SetColorScale 1 1 1 1"));
}

// Highlight wins over the tint, so white is sent although a tint is set. It also lowers z from 30
// to 10 and turns shading off for the draw.
TEST_F(Drawing, HighlightGivesWhiteLightLowerZAndTheMark) {
    o.SetHighlight(1);
    o.SetTint(1, 2, 3);
    o.SetDrawModeB(4);
    o.Draw(0, 0, 0);
    EXPECT_TRUE(shape.Has("SetColor 255 255 255"));
    EXPECT_TRUE(shape.Has("SetDrawZ 10"));
    EXPECT_EQ(Last(), "DrawClipped 100 60 shading 0 mark 1 mode 4");
    // The blend mode was 4 during the draw and is back at 0 afterwards. A shape can serve several
    // objects, so a mode left on it would show in the next one's draw.
    EXPECT_EQ(shape.blendMode, 0);
}

TEST_F(Drawing, ATintReplacesTheLightColour) {
    // One step away from full white is still used as a tint and replaces the light colour.
    o.SetTint(255, 255, 254);
    o.Draw(0, 0, 0);
    EXPECT_TRUE(shape.Has("SetColor 255 255 254"));
    i32 t[3] = {};
    o.GetTint(&t[0], &t[1], &t[2]);
    EXPECT_EQ(t[2], 254);
}

TEST_F(Drawing, RenderSwitchesAndColourScaleGoToTheShape) {
    o.SetColorScaleOn(1);
    o.SetColorScale(0.5f, 0.25f, 2, 3);
    o.SetRenderOption1(1);
    o.SetRenderOption2(1);
    o.Draw(0, 0, 0);
    for (const char* call : {"SetAmbientFromColorScale 1", "SetColorScale 0.5 0.25 2 3", "SetLit 1",
                             "SetReceiveShadows 1", "SetLightIndex 0"})
        EXPECT_TRUE(shape.Has(call)) << call;
    float s[4] = {};
    o.GetColorScale(&s[0], &s[1], &s[2], &s[3]);
    EXPECT_EQ(s[1], 0.25f);
    EXPECT_EQ(s[3], 3.0f);
}

// Angle i goes to bone i + 1, because part 0 is turned by the orientation and not by an angle.
// With three angles there is no call for bone 4.
TEST_F(Drawing, BonesOneToThreeTakeAnglesZeroToTwo) {
    for (i32 i = 0; i < 3; ++i) o.SetBoneAngle(i, 0.5f + static_cast<float>(i));
    o.Draw(0, 0, 0);
    EXPECT_TRUE(shape.Has("SetBoneAngle 1 0.5"));
    EXPECT_TRUE(shape.Has("SetBoneAngle 2 1.5"));
    EXPECT_TRUE(shape.Has("SetBoneAngle 3 2.5"));
    EXPECT_FALSE(shape.Has("SetBoneAngle 4 0"));
}

// A unit's heading is turned by a quarter circle, its sine doubled, and the result turned back.
// This halves the tangent: 0.5 becomes about 0.267. Other objects pass their heading unchanged.
TEST_F(Drawing, AUnitsHeadingIsSquashedForTheView) {
    o.SetHeading(0.5f);
    o.Draw(0, 0, 0);
    EXPECT_TRUE(shape.Has("SetOrientation 0.500000 0 0"));
    shape.log.clear();
    o.unit = 1;
    o.Draw(0, 0, 0);
    const double h = 1.57079632675;
    char want[64];
    std::snprintf(want, sizeof want, "SetOrientation %.6f 0 0",
                  static_cast<float>(std::atan2(2 * std::sin(0.5 + h), std::cos(0.5 + h)) - h));
    EXPECT_TRUE(shape.Has(want)) << want;
}

TEST_F(Drawing, DrawModeAAndTheKeyShape) {
    RecShape key(2, 1);
    // Sets the pointer directly, which avoids the definition and motion lookup that SetKeyShape
    // goes through.
    o.key.shape = &key;
    o.key.frame = 1;
    o.SetDrawModeA(1);
    o.Draw(0, 0, 0);
    // The key shape receives its own frame and no other call; it is posed before being attached to
    // the main shape.
    EXPECT_EQ(key.log, std::vector<std::string>{"SetFrame 1"});
    EXPECT_TRUE(shape.Has("AttachKeyShape"));
    EXPECT_EQ(Last(), "DrawClippedBlended 100 60 shading 1 mark 0 mode 0");
}

// A texture shape changes which draw call is used, and its frame is set first. While the object
// rides, that frame call is left out, so the texture shape keeps the frame it last had.
TEST_F(Drawing, ATextureShapeGetsItsFrameUnlessTheObjectRides) {
    RecShape texture(3, 1);
    o.texture.shape = &texture;
    o.texture.frame = 2;
    o.Draw(0, 0, 0);
    EXPECT_EQ(texture.log, std::vector<std::string>{"SetFrame 2"});
    // The alpha entry comes just before the draw entry, so it is second from the end.
    EXPECT_EQ(shape.log[shape.log.size() - 2], "alpha 255");
    EXPECT_EQ(Last(), "DrawWithTextureShape 100 60 shading 1 mark 0 mode 0");
    auto* carrier = new Carrier();
    o.riding = 1;
    o.carrier = carrier->index;
    texture.log.clear();
    o.Draw(0, 0, 0);
    EXPECT_TRUE(texture.log.empty());
    EXPECT_EQ(Last(), "DrawWithTextureShape 300 400 shading 1 mark 0 mode 0");
    delete carrier;
}

// A rider ignores its own position: (300, 400) plus the view origin (1, 1) gives (301, 401).
// Highlight lowers the ride point's z from 50 to 40, while DrawSimple uses 50 as it is.
TEST_F(Drawing, ARiderIsDrawnAtItsCarriersRidePoint) {
    auto* carrier = new Carrier();
    o.riding = 1;
    o.carrier = carrier->index;
    o.SetHighlight(1);
    o.Draw(0, 0, Pack_XY(1, 1));
    EXPECT_TRUE(shape.Has("SetDrawZ 40"));
    EXPECT_EQ(Last(), "DrawClipped 301 401 shading 0 mark 1 mode 0");
    shape.log.clear();
    EXPECT_EQ(o.DrawSimple(), 1);
    EXPECT_TRUE(shape.Has("SetDrawZ 50"));
    // Checks the start of the entry, so the switch values that follow the position do not matter
    // here.
    EXPECT_EQ(Last().rfind("DrawAt 300 400 ", 0), 0u) << Last();
    o.carrier = -1;
    EXPECT_EQ(Fatal_Of([&] { o.Draw(0, 0, 0); }), 3918725);
    // The index after the carrier's is reported with another code than -1, so a missing index and
    // an index without a usable carrier can be told apart.
    o.carrier = carrier->index + 1;
    EXPECT_EQ(Fatal_Of([&] { o.Draw(0, 0, 0); }), 43262436);
    delete carrier;
}

// Parts that are not visible are hidden before the draw and shown again after it, as the shape
// must not stay changed for its next user. The given point replaces the object's position: 7 + 10
// = 17, 8 + 20 = 28, and z is 9.
TEST_F(Drawing, DrawAtHidesTheInvisiblePartsOfItsKind) {
    o.SetId(1104);
    const i16 point[3] = {7, 8, 9};
    EXPECT_EQ(o.DrawAt(0, 0, Pack_XY(10, 20), point), 1);
    std::vector<std::string> tail(shape.log.end() - 4, shape.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"HidePartGroup 0", "alpha 150",
                                              "DrawClippedAlpha 17 28 shading 1 mark 0 mode 0",
                                              "ShowPartGroup 0"}));
    EXPECT_TRUE(shape.Has("SetDrawZ 9"));
}

// The shape has a point other than zero at frame 2 alone and returns 40 plus its current frame.
// The answer 42 shows that the search set frame 2 on the shape and stopped there.
TEST_F(Drawing, FindShapePointWalksTheFrames) {
    i32 px = 0, py = 0, pz = 0;
    EXPECT_EQ(o.FindShapePoint(3, &px, &py, &pz), 42);
    EXPECT_EQ(px, 7);
    EXPECT_EQ(pz, -3);
}

// Each query poses the shape first; only some set z or attach the key shape.
TEST_F(Drawing, ShapeQueriesPoseTheShapeFirst) {
    RecShape key(2, 1);
    o.key.shape = &key;
    o.key.frame = 1;
    o.SetBoneAngle(0, 0.5f);
    o.SetFrame(3);
    struct Case {
        const char* name;
        i32 (*query)(Probe&);
        bool z, keyShape;
    } cases[] = {
        {"test",
         [](Probe& p) {
             i32 a = 0;
             return p.ShapeTest(0, &a, &a, &a);
         },
         true, false},
        {"blur",
         [](Probe& p) {
             i32 n = 0;
             return p.BlurShape(nullptr, 4, &n);
         },
         true, true},
        {"query A", [](Probe& p) { return p.ShapeQueryA(); }, false, false},
        {"query B",
         [](Probe& p) {
             i32 a = 0;
             return p.ShapeQueryB(&a, &a);
         },
         true, true},
    };
    // The log is cleared for each query, so calls made by the one before cannot satisfy the
    // checks. The last two compare both ways: a query that sets z or attaches the key shape
    // without being listed for it fails too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shape.log.clear();
        c.query(o);
        EXPECT_TRUE(shape.Has("SetBoneAngle 1 0.5"));
        EXPECT_TRUE(shape.Has("SetOrientation 0.000000 0 0"));
        EXPECT_TRUE(shape.Has("SetFrame 3"));
        EXPECT_EQ(shape.Has("SetDrawZ 30"), c.z);
        EXPECT_EQ(shape.Has("AttachKeyShape"), c.keyShape);
    }
}

class References : public ObjChildEnv {};

TEST_F(References, LastReleaseDeletesLaterWhenRegistered) {
    standin::Add_Start_Task();
    // Must come from the heap, since the last Release ends in a delete.
    auto* o = new Probe();
    // Having an instance index is what makes the deletion wait; the second probe has none set and
    // is deleted inside Release.
    o->instanceIndex = 12;
    EXPECT_EQ(o->AddRef(0, 99995310), 2);
    EXPECT_EQ(o->Release(0, 99995310), 1);
    GameTick = 100;
    EXPECT_EQ(o->Release(0, 99995311), 0);
    // Runs the ticks from 100 to 158, in which the object must survive. The next loop runs 159 to
    // 161, by which time the delayed deletion has to have happened once.
    for (; GameTick < 159; ++GameTick) ProcessAllTasks();
    EXPECT_EQ(Probe::deleted, 0);
    for (; GameTick <= 161; ++GameTick) ProcessAllTasks();
    EXPECT_EQ(Probe::deleted, 1);

    auto* loose = new Probe();
    EXPECT_EQ(loose->Release(0, 1), 0);
    EXPECT_EQ(Probe::deleted, 2);
}

// A count already at zero is fatal for both AddRef and Release, each with its own code. The
// message carries the caller's two arguments, which helps to find the call at fault.
TEST_F(References, CountingFaultsAreFatal) {
    Probe o;
    o.refCount = 0;
    EXPECT_EQ(Fatal_Of([&] { o.AddRef(3, 99990001); }), 8266552);
    EXPECT_STREQ(SystemErrorText, "referenceCount = 0, K2ObjChild::AddRef( 3, 99990001 )\n");
    EXPECT_EQ(Fatal_Of([&] { o.Release(0, 5); }), 7801);

    RecShape s(1, 1);
    struct Case {
        // The last Release is refused while the object is still in the map, or while a ground unit
        // is in the path map. The third row is no unit, so the path map check does not apply and
        // the map check reports instead.
        i32 unit, ground, inPathMap, inMap, code;
    } cases[] = {{0, 0, 0, 1, 3736261}, {1, 1, 1, 0, 382672}, {0, 1, 1, 1, 3736261}};
    for (const Case& c : cases) {
        Probe p;
        p.SetMotion(&s);
        p.unit = c.unit;
        p.ground = c.ground;
        p.inPathMap = c.inPathMap;
        if (c.inMap) p.Insert2Map();
        // The probe is on the stack, so the fatal report has to come before any deletion.
        EXPECT_EQ(Fatal_Of([&] { p.Release(0, 1); }), c.code);
        // The refused Release leaves the object inserted, so it can and must be taken out before
        // it is destroyed.
        if (c.inMap) p.RemoveFromMap();
    }
}

}  // namespace
}  // namespace objchild_test
