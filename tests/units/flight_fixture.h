// Flying and projectile controller tests: a flyer (a real unit of a flying
// kind, out of the path grid) on an open field with the scheduler ticking,
// and the controller's saved block.
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include "core/save/save_load_manager.h"
#include "tests/units/move_fixture.h"
#include "tools/formats/sav_writer.h"
#include "units/move/flight_math.h"
#include "units/move/move_bird.h"
#include "units/move/move_projectiles.h"
#include "world/map/map.h"

namespace flight_test {

using move_test::Walker;

constexpr i32 FLYER_KIND = 1131;
constexpr i32 FLIGHT_BLOCK = 1000;
constexpr float EAST = -FLIGHT_PI / 2.0f;  // the heading whose flight goes east

// A unit of a flying kind: in the air layer, never in the path grid.
class Flyer : public Walker {
  public:
    Flyer(u16 kind, i32 px, i32 py) : Walker(kind, px, py) { heading = EAST; }
    i32 IsGroundUnit() override { return 0; }
    i32 GetLayer() override { return 1; }
    i16 Z() const { return z; }
    float Distance_To(i32 px, i32 py) const {
        return std::hypot(static_cast<float>(x - px), static_cast<float>(y - py));
    }
};

// A flying controller whose goal the tests may read.
class OpenBird : public MoveBird {
  public:
    using MoveBird::goalX;
    using MoveBird::goalY;
    // A plan already made of the one point, as a plan made at the first
    // step would be.
    void Plan_Point(i16 px, i16 py) {
        plan[0] = {px, py, 0};
        planCount = 1;
        planIndex = 0;
        planned = 1;
    }
};

class FlightEnv : public move_test::MoveEnv {
  protected:
    void SetUp() override {
        MoveEnv::SetUp();
        Draw(Open_Field(64, 64));
    }
    // A flying kind: speed, then the handling values (acceleration x 10,
    // cruise throttle x 20, turn radius, bank degrees, style digits).
    static void Define_Flyer(i32 id, i32 speed, i32 b, i32 c, i32 d, i32 e, i32 f) {
        const DefRow row = Unit_Row(id, "F")
                               .i32_at(13, 3)
                               .i32_at(21, speed)
                               .i32_at(25, b)
                               .i32_at(29, c)
                               .i32_at(33, d)
                               .i32_at(37, e)
                               .i32_at(41, f)
                               .i32_at(49, 100);
        ASSERT_EQ(Create_Definition(id, row.str().data(), UNIT_ROW_SIZE), 1);
    }
    static Flyer* New_Flyer(i32 px, i32 py, Movement* m = new OpenBird) {
        auto* f = new Flyer(FLYER_KIND, px, py);
        f->Use_Mover(m);
        return f;
    }
    static OpenBird* Bird(Flyer* f) { return static_cast<OpenBird*>(f->Mover()); }

    // The controller's block as saved.
    std::string Save(Movement* m) {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save("FLIGHT"), 1);
        EXPECT_EQ(s.BeginBlock(FLIGHT_BLOCK), 1);
        const i32 start = s.Tell();
        EXPECT_EQ(m->SL(&s), 1);
        const i32 end = s.Tell();
        s.EndBlock();
        s.Close();
        return dir.read("FLIGHT.SAV")
            .substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    }
    // Loads a block into the controller: its result, or -code of a fatal
    // report.
    i32 Load(Movement* m, const std::string& block) {
        EXPECT_TRUE(SavWriter().block(FLIGHT_BLOCK, block).save(dir.file("LOAD.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load("LOAD"), 1);
        EXPECT_EQ(s.GotoBlock(FLIGHT_BLOCK), 1);
        i32 result = 0;
        const i32 code = world_test::Fatal_Of([&] { result = m->SL(&s); }).code;
        return code ? -code : result;
    }
    // A block without its task's ring position (bytes 44..47 when there is
    // no target): a loaded controller finds its task only once the ring is
    // loaded.
    static std::string Without_Task(std::string block) { return block.erase(44, 4); }
    static std::string With_I32(std::string block, std::size_t offset, i32 value) {
        std::memcpy(&block[offset], &value, 4);
        return block;
    }
};

}  // namespace flight_test
