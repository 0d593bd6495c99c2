// Queries on a unit's posed shape: the weapon shown in hand is attached
// while the shape answers, frames are searched for a point, and the ride
// points are offsets from the unit.
#include <gtest/gtest.h>

#include "tests/units/place_fixture.h"

using namespace place_test;

namespace {

// A shape that logs attachments and answers points by frame.
class PointShape final : public Shape {
  public:
    // Three frames, 0 to 2, bound the search that FindShapePoint makes.
    i32 GetFrameCount() const override { return 3; }
    // The frame set last decides what GetFramePoint answers, so the order of the two calls
    // matters.
    i32 SetFrame(i32 f) override {
        currentFrame = f;
        return 1;
    }
    i32 SetOrientation(float h, float p, float) override {
        heading = h;
        pitch = p;
        return 1;
    }
    // Nothing is really attached; the log tells the weapon's shape from another by comparing the
    // pointer with held, which a test must set first.
    i32 AttachToNode(i32 kind, i32 index, Shape* s) override {
        Calls.push_back("attach " + std::to_string(kind) + "," + std::to_string(index) +
                        (s == held ? " weapon" : " other"));
        return 1;
    }
    void DetachFromNode(i32 kind, i32 index) override {
        Calls.push_back("detach " + std::to_string(kind) + "," + std::to_string(index));
    }
    // The index is carried in the result, so ShapeTest(2) returning 42 shows that index 2 reached
    // the shape.
    i32 GetFrameNodePoint(i32 index, i32*, i32*, i32*) override { return 40 + index; }
    // Point 7 is found from frame 2 on.
    i32 GetFramePoint(i32 index, i32* x, i32* y, i32* z) override {
        // On a miss the three outputs stay untouched, yet the return value is still 10 plus the
        // frame, never 0.
        if (index == 7 && currentFrame >= 2) {
            *x = 3;
            *y = -4;
            *z = 5;
        }
        return 10 + currentFrame;
    }
    i32 GetRidePoint(i32, i32* x, i32* y, i32* z) override { return Offset(ride, x, y, z); }
    i32 GetMergePoint(i32, i32* x, i32* y, i32* z) override { return Offset(merge, x, y, z); }
    // A null offset answers 0 and writes nothing, which is how a test gives the body no ride or
    // merge point.
    static i32 Offset(const i32* p, i32* x, i32* y, i32* z) {
        if (!p) return 0;
        *x = p[0];
        *y = p[1];
        *z = p[2];
        return 1;
    }
    Shape* held = nullptr;
    const i32* ride = nullptr;
    const i32* merge = nullptr;
    float heading = 0;
    float pitch = 0;
};

// A weapon of a given kind with a shape of its own.
class HeldWeapon : public K2ObjChild {
  public:
    explicit HeldWeapon(ObjectDef* d) : definition(d) {}
    Shape* GetShape() override { return &own; }
    ObjectDef* GetDefinition() override { return definition; }
    PointShape own;
    ObjectDef* definition;
};

class UnitShapeQuery : public PlaceEnv {
  protected:
    void SetUp() override {
        PlaceEnv::SetUp();
        // The hook captures nothing, so it hands its attacker to the tests through the static Set,
        // which points to the one made last. Fill Set->weapons after making the unit.
        Unit_Hooks.createAttacker = [](ObjectDef*, i32) -> WeaponSet* {
            Set = new unit_test::StandInAttacker;
            return Set;
        };
    }
    // Writes the kind at offset 13 of a weapon row and registers the row under the id before
    // loading it. The caller deletes the weapon.
    static HeldWeapon* Weapon_Of_Kind(i32 id, i32 kind) {
        EXPECT_EQ(Create_Definition(id, Weapon_Row(id, "W").i32_at(13, kind).str().data(),
                                    WEAPON_ROW_SIZE),
                  1);
        return new HeldWeapon(Load_Definition(static_cast<u16>(id)));
    }
    static inline unit_test::StandInAttacker* Set = nullptr;
};

TEST_F(UnitShapeQuery, TheWeaponInHandIsAttachedOnlyWhileAsked) {
    // The kind picks the nodes: 2 uses node 6,0, 3 uses 6,1, 4 uses both and 5 neither.
    const struct {
        i32 kind;
        std::vector<std::string> attached;
    } cases[] = {
        {2, {"attach 6,0 weapon"}},
        {3, {"attach 6,1 weapon"}},
        {4, {"attach 6,0 weapon", "attach 6,1 weapon"}},
        {5, {}},
    };
    PointShape body;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        HeldWeapon* w = Weapon_Of_Kind(2060 + c.kind, c.kind);
        // A heading other than 0 lets the later check show that attaching turned the weapon's
        // shape back to 0.
        w->own.heading = 2.0f;
        PlaceUnit* u = Make(1001, {.flags = 32});  // shows its weapon
        u->SetMotion(&body);
        body.held = &w->own;
        Set->weapons = {w};
        Calls.clear();
        i32 b = 0;
        EXPECT_EQ(u->ShapeTest(2, &b, &b, &b), 42);
        std::vector<std::string> want = c.attached;
        // Both nodes are detached even if one was used: kind 2 logs attach 6,0, then detach 6,0
        // and detach 6,1.
        if (!want.empty()) {
            want.push_back("detach 6,0");
            want.push_back("detach 6,1");
            EXPECT_EQ(w->own.heading, 0.0f);
        }
        EXPECT_EQ(Calls, want);
        // The set must drop its pointer before the weapon is deleted, since the unit outlives the
        // weapon here.
        Set->weapons.clear();
        delete w;
        delete u;
    }
    // A unit that does not show its weapon attaches nothing.
    HeldWeapon* w = Weapon_Of_Kind(2070, 4);
    // Kind 4 attached to both nodes above, so an empty log here comes from the missing flag 32.
    PlaceUnit* plain = Make(1002);
    plain->SetMotion(&body);
    Set->weapons = {w};
    Calls.clear();
    i32 b = 0;
    plain->ShapeTest(1, &b, &b, &b);
    EXPECT_TRUE(Calls.empty());
    Set->weapons.clear();
    delete w;
}

TEST_F(UnitShapeQuery, FindShapePointTakesTheFirstFrameThatHasThePoint) {
    PointShape body;
    PlaceUnit* u = Make(1001);
    u->SetMotion(&body);
    u->SetHeading(1.5f);
    i32 px = 99;
    i32 py = 99;
    i32 pz = 99;
    // Frames 0 and 1 lack point 7; frame 2 has it and answers 10 + 2 = 12.
    EXPECT_EQ(u->FindShapePoint(7, &px, &py, &pz), 12);
    EXPECT_EQ(px, 3);
    EXPECT_EQ(py, -4);
    EXPECT_EQ(pz, 5);
    EXPECT_EQ(body.pitch, 1.5f);  // the heading stands for both angles
    px = py = pz = 99;
    // A miss also returns 12, so the return value cannot tell it from a hit; the untouched 99
    // does.
    EXPECT_EQ(u->FindShapePoint(6, &px, &py, &pz), 12);  // the last frame's answer
    EXPECT_EQ(px, 99);
    EXPECT_EQ(Make(1003)->FindShapePoint(7, &px, &py, &pz), 0);  // no shape yet
}

TEST_F(UnitShapeQuery, RidePointsAreOffsetsFromTheUnit) {
    PointShape body;
    const i32 ride[3] = {4, -20, 30};
    const i32 merge[3] = {-2, 1, 7};
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->Place(Pack_XY(100, 200), 10), 1);
    u->SetMotion(&body);
    i16 out[3];
    u->GetRidePoint2(out);
    // With no ride offset the answer is the unit's own position.
    EXPECT_EQ(Follower::Where(Pack_XY(out[0], out[1]), out[2]), "100,200,10");
    body.ride = ride;
    body.merge = merge;
    u->GetRidePoint2(out);
    // 100 + 4, 200 - 20 and 10 + 30.
    EXPECT_EQ(Follower::Where(Pack_XY(out[0], out[1]), out[2]), "104,180,40");
    // GetRidePoint answers from the shape's merge point, while GetRidePoint2 uses its ride point:
    // 100 - 2, 200 + 1 and 10 + 7.
    u->GetRidePoint(out);
    EXPECT_EQ(Follower::Where(Pack_XY(out[0], out[1]), out[2]), "98,201,17");
    u->SetPathBlock(0);
    u->RemoveFromMap();
}

}  // namespace
