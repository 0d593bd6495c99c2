// Model shapes: frames through the frame map, shared orientation and bones,
// node points against a hand-composed chain, hold redirection, blur points,
// the next frame with points, refused indexes, and the render states and
// part visibility around a draw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/shapes/scene_tables.h"
#include "render3d/math/light.h"
#include "render3d/math/render_state.h"
#include "render3d/models/model_draw.h"
#include "tests/core/defs_fixture.h"
#include "tests/effects/shape3x_fixture.h"
#include "tests/render3d/recording_driver.h"
#include "tests/render3d/state_reset.h"

using defs_test::Expect_Fatal;
using namespace shape3x_test;

namespace {

// A point through frame matrices, the first applied first.
Vec3 Through(Vec3 p, std::initializer_list<Matrix34> chain) {
    // The point is transformed in place, so the order of the list matters. Callers give the node's
    // own frame first and the outermost turn last.
    for (const Matrix34& m : chain) Vec3_Transform(&p, &p, &m);
    return p;
}

// Entries 9 to 11 are the translation; the rest stays identity.
Matrix34 Move(float x, float y, float z) {
    Matrix34 m;
    Matrix34_Identity(&m);
    m.m[9] = x;
    m.m[10] = y;
    m.m[11] = z;
    return m;
}

Matrix34 Turn_Y(float a) {
    Matrix34 m;
    Matrix_From_Rotate_Y(&m, a);
    return m;
}

class Shape3xTest : public Shape3xFixture {
  protected:
    // The base sets up the heap and model files first. Render state and scene tables are then
    // reset, since lights or shadows left by an earlier test would show up in the counts.
    void SetUp() override {
        Shape3xFixture::SetUp();
        Restore_3D_Start_State();
        Clear_Scene_Tables();
    }
    void TearDown() override {
        // The driver goes before the start state is restored, and the shapes go last, in the base,
        // while the heap still exists.
        driver.reset();
        Restore_3D_Start_State();
        Shape3xFixture::TearDown();
    }
    // The screen point of a model point at scale s: the view scales it and
    // the screen centre is the model origin (0, -12).
    static void Expect_Screen(Vec3 model, float s, i32 x, i32 y) {
        EXPECT_NEAR(x, model.x * s, 0.5);
        EXPECT_NEAR(y, -12 - model.y * s, 0.5);
    }
    std::unique_ptr<RecordingDriver> driver;
};

// SetFrame(2) goes through the map to motion frame 4, while SetFrameIndex(2) takes motion frame 2
// directly. A refused number leaves the current frame as it was.
TEST_F(Shape3xTest, FramesGoThroughTheFrameMapAndIndexesSkipIt) {
    Shape3X* s = Load(Full_File());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SetFrame(2), 1);
    EXPECT_EQ(s->currentFrame, 2);
    EXPECT_EQ(s->motionFrame, 4);
    EXPECT_EQ(s->SetFrameIndex(2), 1);
    EXPECT_EQ(s->motionFrame, 2);
    for (i32 bad : {-1, 8}) {
        EXPECT_EQ(s->SetFrame(bad), 0);
        EXPECT_EQ(s->SetFrameIndex(bad), 0);
    }
    EXPECT_EQ(s->currentFrame, 2);
}

// The search starts after the given frame and looks up each later shape frame's motion frame. The
// answer -1 means that no later frame has a list, -2 that the shape has no lists at all, and a
// frame outside the range is fatal.
TEST_F(Shape3xTest, NextNodeFrameFindsFramesWithPointLists) {
    Shape3X* s = Load(Full_File(), "A.SHP");
    ASSERT_NE(s, nullptr);
    // Shape frames 2 and 3 show motion frame 4, which has a list.
    EXPECT_EQ(s->NextNodeFrame(0), 2);
    EXPECT_EQ(s->NextNodeFrame(2), 3);
    EXPECT_EQ(s->NextNodeFrame(3), -1);
    Shape3xFile none = Full_File();
    none.key = "NONE";
    none.pointLists.clear();
    Shape3X* bare = Load(none, "B.SHP");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->NextNodeFrame(0), -2);
    for (i32 bad : {8, -1}) Expect_Fatal([&] { s->NextNodeFrame(bad); }, 2053397);
}

// Both shapes use the same key and so the same model data. Turning one turns the other, and a
// caller has to set the orientation again before using a shape whose model others share.
TEST_F(Shape3xTest, OrientationAndBonesLiveInTheSharedModel) {
    Shape3X* a = Load(Full_File(), "A.SHP");
    Shape3X* b = Load(Full_File(), "B.SHP");
    ASSERT_NE(b, nullptr);
    ModelData* d = a->modelData;
    EXPECT_EQ(a->SetOrientation(0.5f, 0, 0), 1);
    const Matrix34 turned = Turn_Y(0.5f);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(d->hookMatrices[0].m[i], turned.m[i], 1e-6) << i;
    // The same angles again leave the matrices alone.
    d->hookMatrices[0].m[0] = 42;
    EXPECT_EQ(b->SetOrientation(0.5f, 0, 0), 1);
    EXPECT_EQ(d->hookMatrices[0].m[0], 42);
    EXPECT_EQ(a->SetBoneAngle(1, 0.25f), 1);
    // The middle entry of the turn changes to the cosine, so a bone does not turn about the y
    // axis, which would leave that entry at 1.
    EXPECT_NEAR(d->hookMatrices[1].m[4], std::cos(0.25f), 1e-6);
    // The valid bones are 0 for the root and 1 for the turret, so 2 is the first index refused.
    EXPECT_EQ(a->SetBoneAngle(2, 0.25f), 0);
    EXPECT_EQ(a->SetBoneAngle(-1, 0.25f), 0);
    EXPECT_EQ(a->GetBoneCount(), 2);

    Shape3xFile hookless = Full_File();
    // Without a key of its own this file would share the model loaded above, with its hooks, and
    // the refusal could not be seen.
    hookless.key = "HOOKLESS";
    hookless.withHooks = false;
    Shape3X* h = Load(hookless, "C.SHP");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->SetOrientation(0.5f, 0, 0), 0);
}

TEST_F(Shape3xTest, NodePointsFollowTheChainUnderBothDrivers) {
    Shape3X* s = Load(Full_File());
    ASSERT_NE(s, nullptr);
    s->SetFrame(2);  // motion frame 4 moves the body to (4, 10, 0)
    s->SetOrientation(0.3f, 0, 0);
    s->SetScale(2);
    // The node offset and the body add up to (5, 12, 3), and the root hook's turn about y comes
    // last and leaves the height alone. At scale 2 the expected screen y is -12 - 24 = -36.
    const Vec3 pt0 = Through({0, 0, 0}, {Move(1, 2, 3), Move(4, 10, 0), Turn_Y(0.3f)});
    i32 x[2], y[2], z[2];
    const int drivers[] = {DRIVER_SOFTWARE, DRIVER_DIRECT3D};
    for (int i = 0; i < 2; ++i) {
        Driver_Type = drivers[i];
        ASSERT_EQ(s->GetNodePoint(NODE_POINT, 0, &x[i], &y[i], &z[i]), 1);
        Expect_Screen(pt0, 2, x[i], y[i]);
    }
    Driver_Type = DRIVER_NONE;
    // The two drivers may compute the projection in different ways, but the whole-number results
    // have to be equal, not merely close.
    EXPECT_EQ(x[0], x[1]);
    EXPECT_EQ(y[0], y[1]);
    EXPECT_EQ(z[0], z[1]);
    // The query leaves the view as it was.
    EXPECT_EQ(ViewMatrix.m[0], 1.0f);
}

TEST_F(Shape3xTest, AHeldShapeTakesThePlaceOfTheThirdPointNode) {
    Shape3xFile f = Full_File();
    // For GetFramePoint an entry is an index among the point nodes, not a node number: 2 is pt2, 0
    // is pt0, and 9 is past the four point nodes.
    f.pointLists = {{4, {2, 0, 9}}};
    Shape3X* s = Load(f, "A.SHP");
    Shape3xFile w = Full_File();
    // The weapon uses the same model file under its own key, so turning its body below does not
    // turn the holder's.
    w.key = "WEAPON";
    Shape3X* weapon = Load(w, "W.SHP");
    ASSERT_NE(weapon, nullptr);
    s->SetFrame(2);
    const Matrix34 body = Move(4, 10, 0);
    i32 x, y, z;
    ASSERT_EQ(s->GetFramePoint(0, &x, &y, &z), 1);
    Expect_Screen(Through({0, 0, 0}, {Move(1, 2, 3), body}), 1, x, y);

    ASSERT_EQ(s->AttachToNode(NODE_HOLD, 0, weapon), 1);
    // The weapon's body is turned, so the order of the two chains shows.
    Matrix34 weaponBody = Turn_Y(2.0f);
    weaponBody.m[10] = 10;
    Model_Find_Frame(weapon->modelData->model, "body")->current = weaponBody;
    // The first move is the weapon's own point node and the third is the holder's hold node. The
    // point passes through the weapon's chain and then through the holder's.
    const Vec3 held = Through({0, 0, 0}, {Move(1, 2, 3), weaponBody, Move(1, 2, 3), body});
    ASSERT_EQ(s->GetFramePoint(0, &x, &y, &z), 1);
    Expect_Screen(held, 1, x, y);
    // Entry 1 names point node 0, which is not redirected, so it keeps the holder's own position
    // while the weapon is attached.
    ASSERT_EQ(s->GetFramePoint(1, &x, &y, &z), 1);
    Expect_Screen(Through({0, 0, 0}, {Move(1, 2, 3), body}), 1, x, y);
    s->DetachFromNode(NODE_HOLD, 0);
    EXPECT_EQ(s->modelData->holdNodes[0]->attached, nullptr);

    // An entry naming no point node and an index past the list give none.
    x = y = 77;
    EXPECT_EQ(s->GetFramePoint(2, &x, &y, &z), 0);
    EXPECT_EQ(s->GetFramePoint(3, &x, &y, &z), 0);
    EXPECT_EQ(x, 77);
    s->SetFrameIndex(7);
    EXPECT_EQ(s->GetFramePoint(0, &x, &y, &z), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Shape3xTest, FrameNodePointsAndMotionFramesPastTheLists) {
    Shape3xFile f = Full_File();
    // Here an entry is a node number: 8 is pt0, and 99 is past the 14 nodes and is refused.
    f.pointLists = {{4, {8, 99}}};
    // Shape frame 1 maps to motion frame 200, far past the eight list slots. The point queries and
    // the frame search have to treat it as a frame without a list instead of indexing with it.
    f.frameMap = {4, 200};
    f.reportedFrames = 2;
    Shape3X* s = Load(f);
    ASSERT_NE(s, nullptr);
    s->SetFrame(0);
    i32 x, y, z;
    ASSERT_EQ(s->GetFrameNodePoint(0, &x, &y, &z), 1);
    Expect_Screen(Through({0, 0, 0}, {Move(1, 2, 3), Move(4, 10, 0)}), 1, x, y);
    EXPECT_EQ(s->GetFrameNodePoint(1, &x, &y, &z), 0);
    s->SetFrame(1);
    EXPECT_EQ(s->GetFrameNodePoint(0, &x, &y, &z), 0);
    EXPECT_EQ(s->GetFramePoint(0, &x, &y, &z), 0);
    EXPECT_EQ(s->NextNodeFrame(0), -1);
}

TEST_F(Shape3xTest, BlurPointsAreCappedAndTakeTheKeyOnce) {
    Shape3xFile f = Full_File();
    // Four of the nodes hang directly below body and the fifth below the turret, so its chain
    // meets two hooks: the turret and the root.
    f.nodes = {"blur1", "blur2", "blur3", "blur4", "turretBlur"};
    Shape3X* s = Load(f, "A.SHP");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetBlurPointCount(), 5);
    i16 points[5 * 3] = {};
    i32 count = 0;
    // Room for two points is given although the shape has five; the count returned is the number
    // written. Each point takes three values, so point 1 starts at element 3 and point 4 at
    // element 12.
    ASSERT_EQ(s->GetBlurPoints(points, 2, &count), 1);
    EXPECT_EQ(count, 2);
    i32 x, y, z;
    s->GetNodePoint(NODE_BLUR, 1, &x, &y, &z);
    EXPECT_EQ(points[3], x);
    EXPECT_EQ(points[4], y);
    EXPECT_EQ(points[5], z);
    i32 tx, ty, tz;
    // The reference positions are read before the key is attached, because a point query would use
    // up the key.
    s->GetNodePoint(NODE_BLUR, 4, &tx, &ty, &tz);
    // A key shape moves the next blur points only, once each, also those
    // below a second hook.
    s->keyMatrix = Move(10, 0, 0);
    s->keyAttached = 1;
    ASSERT_EQ(s->GetBlurPoints(points, 5, &count), 1);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(points[3], x + 10);
    // The shift is 10 and not 20 although two hooks lie on this node's path, so the key matrix is
    // applied once per point.
    EXPECT_EQ(points[12], tx + 10);
    EXPECT_EQ(s->keyAttached, 0);
    s->GetBlurPoints(points, 2, &count);
    // The earlier call used up the key, so the same point is back at its plain position.
    EXPECT_EQ(points[3], x);
}

TEST_F(Shape3xTest, OutOfRangeListsKindsAndIndexesAreRefused) {
    Shape3X* s = Load(Full_File(), "A.SHP");
    ASSERT_NE(s, nullptr);
    i32 x = 0, y = 0, z = 0;
    // Frame lists are numbered 0 to 2 even when one is empty, so -1 and 3 are the nearest numbers
    // outside.
    for (i32 list : {-1, 3}) {
        EXPECT_EQ(s->SetActiveFrameList(list), 0);
        EXPECT_EQ(s->ShowFrameList(list), 0);
    }
    EXPECT_EQ(s->SetActiveFrameList(2), 1);
    EXPECT_EQ(s->modelData->activeFrameList, 2);
    for (i32 kind : {-1, 7}) {
        EXPECT_EQ(s->GetNodeCount(kind), 0);
        EXPECT_EQ(s->GetNodePoint(kind, 0, &x, &y, &z), 0);
        EXPECT_EQ(s->AttachToNode(kind, 0, s), 0);
    }
    EXPECT_EQ(s->GetNodePoint(NODE_POINT, -1, &x, &y, &z), 0);
    EXPECT_EQ(s->GetNodePoint(NODE_POINT, 4, &x, &y, &z), 0);
    // The argument is a part group. Group 4 is out of range, while group 2 is in range but has no
    // node in this file; both give 0.
    EXPECT_EQ(s->GetPartPoint(4, &x, &y, &z), 0);
    EXPECT_EQ(s->GetPartPoint(2, &x, &y, &z), 0);
    EXPECT_EQ(s->ProjectPointOffset(-1, 0, 0, &x, &y, &z), 0);
    float m[12];
    EXPECT_EQ(s->GetNodeMatrix(-1, m), 0);
    EXPECT_EQ(s->GetNodeMatrix(4, m), 0);
}

// A key shape has to be a model shape with a motion of its own. Null, a plain shape and a motion
// number from the shared range are refused, and keyAttached stays 0.
TEST_F(Shape3xTest, KeyShapesNeedTheirOwnMotion) {
    Shape3X* s = Load(Full_File(), "A.SHP");
    Shape3X* key = Load(Full_File(), "B.SHP");
    ASSERT_NE(key, nullptr);
    Shape plain;
    EXPECT_EQ(s->AttachKeyShape(nullptr), 0);
    EXPECT_EQ(s->AttachKeyShape(&plain), 0);
    key->motion = MOTION_FIRST_SHARED_ID;
    EXPECT_EQ(s->AttachKeyShape(key), 0);
    EXPECT_EQ(s->keyAttached, 0);
    // This is the number the second shape got when it was loaded, which is below the shared range.
    key->motion = 2;
    EXPECT_EQ(s->AttachKeyShape(key), 1);
    EXPECT_EQ(s->keyAttached, 1);
    EXPECT_EQ(s->DetachKeyShape(), 0);
    EXPECT_EQ(s->keyAttached, 0);
}

TEST_F(Shape3xTest, DrawsSetTheLowerScreenFlagAndUndoTheirStates) {
    driver = std::make_unique<RecordingDriver>(DRIVER_DIRECT3D);
    Shape3X* s = Load(Full_File());
    ASSERT_NE(s, nullptr);
    const u32 ul = Shape::Pack_Point(0, 0), lr = Shape::Pack_Point(639, 479);
    // The box bottom is 7 above the position.
    ASSERT_EQ(s->DrawClipped(ul, lr, 100, 363), 1);
    EXPECT_EQ(LowerScreenFlag, 1);
    ASSERT_EQ(s->DrawClipped(ul, lr, 100, 362), 1);
    EXPECT_EQ(LowerScreenFlag, 0);
    // The two draws above recorded states as well, so the log is emptied to leave only those of
    // the blended draw.
    driver->Clear();
    s->blendMode = 1;
    s->DrawClipped(ul, lr, 100, 200);
    const auto states = driver->Lines("Render_State 31");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], "Render_State 31 10");
    EXPECT_EQ(states[1], "Render_State 31 11");
    // The space after the 2 keeps states such as 26 and 29 out of the match. The last line is what
    // the draw leaves behind.
    EXPECT_EQ(driver->Lines("Render_State 2 ").back(), "Render_State 2 1");
    EXPECT_EQ(ViewMatrix.m[0], 1.0f);
}

TEST_F(Shape3xTest, HiddenPartsAndTheActiveListHoldForOneDraw) {
    driver = std::make_unique<RecordingDriver>(DRIVER_SOFTWARE);
    Shape3X* s = Load(Full_File());
    ASSERT_NE(s, nullptr);
    ModelFrame* part = Model_Find_Frame(s->modelData->model, "part0a");
    ModelFrame* flag = Model_Find_Frame(s->modelData->model, "flag");
    // The result tells whether something changed: the first call hides the group, and the second
    // finds it already hidden and returns 0.
    EXPECT_EQ(s->HidePartGroup(0), 1);
    EXPECT_EQ(s->HidePartGroup(0), 0);
    EXPECT_EQ(part->visibility, 0);
    const u32 ul = Shape::Pack_Point(0, 0), lr = Shape::Pack_Point(639, 479);
    // The driver reports a failed end of scene, so the draw returns 0 after it has already changed
    // frame visibilities.
    driver->endSceneResult = 0;
    // A failed draw still undoes everything.
    EXPECT_EQ(s->DrawClipped(ul, lr, 100, 200), 0);
    EXPECT_EQ(part->visibility, 1);
    EXPECT_EQ(flag->visibility, 0);
    // The draw has shown the group again, so there is nothing left to show. Group 3 below has no
    // nodes in this file and gives 0 too.
    EXPECT_EQ(s->ShowPartGroup(0), 0);
    EXPECT_EQ(s->HidePartGroup(3), 0);
}

// Drawn at y 212 with an origin height of 12, the model origin lies at (100, 200). The first light
// is 50 away and counts, the second is 800 away and is left out.
TEST_F(Shape3xTest, LitDrawsMakeOneRendererLightPerNearPointLight) {
    driver = std::make_unique<RecordingDriver>(DRIVER_SOFTWARE);
    Shape3X* s = Load(Full_File());
    ASSERT_NE(s, nullptr);
    s->SetLit(1);
    AddPointLight(150, 200, 30, 1, 1, 1, 2.0f, 1, 100, nullptr);
    AddPointLight(900, 200, 30, 1, 1, 1, 2.0f, 1, 100, nullptr);
    // The list is examined while the scene begins, because the draw empties it before it returns.
    // The expected intensity is 2 / (50 * 0.005 + 1) = 1.6.
    Driver_Table.Drv_Begin_Scene = [] {
        EXPECT_EQ(LightList.count, 1);
        EXPECT_NEAR(LightList.entry[0]->intensity, 2.0f / (50 * 0.005f + 1), 1e-4);
        return 1;
    };
    s->DrawClipped(Shape::Pack_Point(0, 0), Shape::Pack_Point(639, 479), 100, 212);
    EXPECT_EQ(LightList.count, 0);
}

TEST_F(Shape3xTest, BoxesScaleAboutTheModelOrigin) {
    Shape3X* s = Load(Full_File());
    ASSERT_NE(s, nullptr);
    u32 ul = 0, lr = 0;
    ASSERT_EQ(s->GetBox(1.0f, 2.0f, 0.5f, &ul, &lr), 1);
    // Scaling keeps the model origin fixed at y -12. The top becomes -12 - 40 * 0.5 = -32 and the
    // bottom -12 + 5 * 0.5 = -9.5, which is cut to -9. The x edges -20 and 30 double.
    EXPECT_EQ(ul, Shape::Pack_Point(-40, -32));
    EXPECT_EQ(lr, Shape::Pack_Point(60, -9));
    s->keyOffsetX = 3;
    s->keyOffsetY = -4;
    s->GetBox(0, 1, 1, &ul, &lr);
    // The key offsets are added to the box: -20 + 3 = -17 and -52 - 4 = -56.
    EXPECT_EQ(ul, Shape::Pack_Point(-17, -56));
    // The lowest byte is red and the third is blue, so 0x10 gives 16 and 0x30 gives 48.
    s->SetTint(0x00302010);
    EXPECT_EQ(s->modelData->tintR, 16.0f);
    EXPECT_EQ(s->modelData->tintB, 48.0f);
    s->SetScaleXY(2, 3);
    s->baseScaleX = 1.5f;
    EXPECT_EQ(s->GetScale(), 3.0f);
}

// What a draw variant leaves around the model's draw: the blend factor and
// the render states it sets, under a software and a 3D driver.
TEST_F(Shape3xTest, AlphaAndSilhouetteDrawsSetAndRestoreTheirStates) {
    // The replacement driver functions are lambdas without captures, so what they share with the
    // test has to be static. It is therefore cleared again for every case.
    static u32 seenFactor;
    struct Case {
        int driver;
        bool silhouette;
        u32 factor;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {DRIVER_SOFTWARE, false, 0xA, "Render_State 33 1", "Render_State 33 0"},
        {DRIVER_DIRECT3D, false, 0xA5000000u, "Render_State 29 0", "Render_State 29 1"},
        {DRIVER_GLIDE, false, 0xA5000000u, "Render_State 29 0", "Render_State 29 1"},
        {DRIVER_SOFTWARE, true, 0xA5000000u, "Render_State 31 5", "Render_State 31 11"},
        {DRIVER_DIRECT3D, true, 0xA5000000u, "Render_State 31 5", "Render_State 31 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.driver) + (c.silhouette ? " silhouette" : " alpha"));
        // The old driver has to be destroyed before the new one is built. Assigning directly would
        // construct the new one first, and the old one's cleanup would then run over it.
        driver.reset();
        driver = std::make_unique<RecordingDriver>(c.driver);
        auto record = Driver_Table.Drv_Set_Render_State;
        static i32 (*recorder)(i32, u32);
        recorder = record;
        Driver_Table.Drv_Set_Render_State = [](i32 state, u32 value) {
            // State 4 is set while the draw is under way, so the blend factor is sampled there;
            // afterwards it has been put back. The call is still passed on so that the log stays
            // complete.
            if (state == 4) seenFactor = BlendFactor;
            return recorder(state, value);
        };
        Shape3X* s = Load(Full_File());
        ASSERT_NE(s, nullptr);
        const u32 ul = Shape::Pack_Point(0, 0), lr = Shape::Pack_Point(639, 479);
        BlendFactor = 0xFF000000u;
        seenFactor = 0;
        if (c.silhouette)
            EXPECT_EQ(s->DrawSilhouette(ul, lr, 0xA5, 100, 200), 1);
        else
            EXPECT_EQ(s->DrawClippedAlpha(ul, lr, 0xA5, 100, 200), 1);
        EXPECT_EQ(seenFactor, c.factor);
        EXPECT_EQ(BlendFactor, 0xFF000000u);
        // Each state change must appear exactly once, so a missing restore and a doubled one both
        // fail.
        EXPECT_EQ(driver->Count(c.before), 1);
        EXPECT_EQ(driver->Count(c.after), 1);
        shapes.clear();
    }
}

// Three shadows are offered and one is kept. The second differs from it only in having height 0
// instead of 10, and the third lies wholly outside the drawn box.
TEST_F(Shape3xTest, ShadowsFromAboveFallOnTheDrawOnly) {
    driver = std::make_unique<RecordingDriver>(DRIVER_SOFTWARE);
    Shape3X* s = Load(Full_File());
    ASSERT_NE(s, nullptr);
    s->SetReceiveShadows(1);
    // Drawn at (100, 212) the box is (80, 160)-(130, 205).
    AddProjectedShadow(125, 195, 10, Shape::Pack_Point(120, 190), Shape::Pack_Point(140, 200), 0.5f,
                       0, nullptr);
    AddProjectedShadow(125, 195, 0, Shape::Pack_Point(120, 190), Shape::Pack_Point(140, 200), 0.5f,
                       0, nullptr);
    AddProjectedShadow(125, 195, 10, Shape::Pack_Point(300, 300), Shape::Pack_Point(340, 340), 0.5f,
                       0, nullptr);
    static ShadowListRec seen;
    Driver_Table.Drv_Begin_Scene = [] {
        // The list is copied as the scene begins, since the draw takes its shadows out again and
        // the count afterwards is 0.
        seen = ShadowList;
        return 1;
    };
    s->DrawClipped(Shape::Pack_Point(0, 0), Shape::Pack_Point(639, 479), 100, 212);
    ASSERT_EQ(seen.count, 1);
    const ShadowEntry& e = seen.entry[0];
    EXPECT_EQ(e.field[2], 10);
    EXPECT_EQ(e.field[4], 200);
    EXPECT_EQ(e.field[6], 210);
    EXPECT_EQ(ShadowList.count, 0);
    Shape plain;
    // A plain shape is no model shape and cannot serve as the texture source, so the draw is
    // refused.
    EXPECT_EQ(s->DrawWithTextureShape(0, 0, 255, 100, 212, &plain), 0);
}

TEST_F(Shape3xTest, BlackMaterialsDrawInTheModelsTint) {
    driver = std::make_unique<RecordingDriver>(DRIVER_SOFTWARE);
    Shape3X* s = Load(Full_File());
    ASSERT_NE(s, nullptr);
    s->SetColor(255, 128, 255);
    s->SetTint(0x00FF4020);
    s->DrawClipped(Shape::Pack_Point(0, 0), Shape::Pack_Point(639, 479), 100, 200);
    // The black material: the light colour times the tint, unlit, between
    // its own states; the red one keeps its colour.
    const auto colours = driver->Lines("Set_Color");
    ASSERT_EQ(colours.size(), 2u);
    // The tint's channels are 32, 64 and 255. Each is multiplied by the light colour over 255, so
    // green becomes 64 * 128 / 255 = 32.1255 while red and blue keep their values.
    EXPECT_EQ(colours[0], "Set_Color 32 32.1255 255 0");
    EXPECT_EQ(driver->Count("Render_State 26 3"), 1);
    EXPECT_EQ(driver->Count("Render_State 27 1"), 1);
    // Both materials are still drawn, one face each; the tint callback replaces the colour and not
    // the mesh.
    EXPECT_EQ(driver->Count("Draw_Mesh 1 faces"), 2);
}

TEST_F(Shape3xTest, KeyShapesHandTheirMotionKeyAndHeldPoint) {
    ASSERT_TRUE(MdlWriter(Test_Model_Root()).save("SWORD.MDL"));
    // The sword's motion names pt0 as the point it is held by.
    ASSERT_TRUE(MdmWriter("pt0")
                    .frame_count(1)
                    .track("body")
                    .key(std::nullopt, MdmTranslation{5, 10, 0})
                    .save("SWORD.MDM"));
    Shape3xFile sword = Full_File();
    sword.model = sword.key = "SWORD";
    Shape3X* key = Load(sword, "SWORD.SHP");
    Shape3X* s = Load(Full_File(), "A.SHP");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(key, nullptr);
    i32 hx = 0, hy = 0;
    ASSERT_EQ(key->GetHeldOffset(&hx, &hy), 1);
    // The sword's motion puts its body at (5, 10, 0), so pt0 is at (6, 12, 3) and projects to x 6
    // and y -12 - 12 = -24.
    EXPECT_EQ(hx, 6);
    EXPECT_EQ(hy, -24);
    ASSERT_EQ(s->AttachKeyShape(key), 1);
    // The matrix handed over is the key's body position, with x 5, while the offset used for the
    // box is the projected held point, with x 6.
    EXPECT_EQ(s->keyMatrix.m[9], 5.0f);
    EXPECT_EQ(s->keyOffsetX, 6);
    u32 ul = 0, lr = 0;
    s->GetBox(0, 1, 1, &ul, &lr);
    EXPECT_EQ(ul, Shape::Pack_Point(-20 + 6, -52 - 24));
    // The key holds for one point query or one draw.
    i32 x, y, z;
    s->SetFrame(2);
    // Motion frame 4 puts pt0 at x 4 + 1 = 5, and the offset of 2 makes it 7. The key does not
    // move this point, yet the query uses it up.
    ASSERT_EQ(s->ProjectPointOffset(0, Shape::Pack_Point(2, 0), 0, &x, &y, &z), 1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, -24);
    EXPECT_EQ(s->keyAttached, 0);
    ASSERT_EQ(s->AttachKeyShape(key), 1);
    driver = std::make_unique<RecordingDriver>(DRIVER_SOFTWARE);
    s->DrawClipped(Shape::Pack_Point(0, 0), Shape::Pack_Point(639, 479), 100, 200);
    EXPECT_EQ(s->keyAttached, 0);
    // The draw clears the offsets along with the key, so a later box query does not stay shifted.
    EXPECT_EQ(s->keyOffsetX, 0);
}

// The keyed x of 5 must not appear in the result. With body at rest at (0, 10, 0), pt0 is at (1,
// 12, 3), giving the offset (1, -24) instead of (6, -24).
TEST_F(Shape3xTest, AKeyShapeOnASharedMotionIsHeldByTheBoneThatMotionNames) {
    ASSERT_TRUE(MdlWriter(Test_Model_Root()).save("SWORD.MDL"));
    // A shared motion poses skeleton bones only: "body" keeps its rest
    // place, so the point is held where the model has it.
    ASSERT_TRUE(MdmWriter("pt0")
                    .frame_count(1)
                    .track("body")
                    .key(std::nullopt, MdmTranslation{5, 10, 0})
                    .save("HELD.MDM"));
    Shape3xFile sword = Full_File();
    sword.model = sword.key = "SWORD";
    sword.motion = "HELD";
    Shape3X* key = Load(sword, "SWORD.SHP");
    ASSERT_NE(key, nullptr);
    i32 hx = 0, hy = 0;
    ASSERT_EQ(key->GetHeldOffset(&hx, &hy), 1);
    EXPECT_EQ(hx, 1);
    EXPECT_EQ(hy, -24);
}

}  // namespace
