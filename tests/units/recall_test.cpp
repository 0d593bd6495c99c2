// The recall: a living owner of the unit's own team calls a unit that does
// not ride to a free place beside itself, with a flash where the unit leaves
// and where it lands and a sound; when no place is found the flash and the
// sound have played and the unit stays.
#include "tests/units/hit_fixture.h"
#include "tests/units/place_fixture.h"

namespace {

std::vector<std::string> Flashes;

// The effect table holds only code 90, the recall's flash.
char Flash_Row;
const SFXKeyedRow FLASH_CODES[] = {{90, {reinterpret_cast<const SFXDef*>(&Flash_Row), nullptr}},
                                   {0, {nullptr, nullptr}}};

void Record_Flash(const SFXDef* row, u32 xy, i32 z) {
    const bool flash = row == reinterpret_cast<const SFXDef*>(&Flash_Row);
    Flashes.push_back(std::string(flash ? "flash" : "other") + " at " +
                      std::to_string(Packed_X(xy)) + "," + std::to_string(Packed_Y(xy)) + "," +
                      std::to_string(z));
}

std::string Where(K2Object* u) {
    i16 p[3];
    u->GetPosition(p);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

void Install_Flash_Recorder() {
    Flashes.clear();
    SFX_Tables.keyed[10] = FLASH_CODES;
    Unit_Place_Hooks.createSFXAt = Record_Flash;
}

// Without a map no place is ever found.
class RecallWithoutRoom : public hit_test::HitEnv {
  protected:
    void SetUp() override {
        HitEnv::SetUp();
        Install_Flash_Recorder();
    }
    static hit_test::HitUnit* At(hit_test::HitUnit* u, i16 px, i16 py) {
        u->Set_Position(px, py, 0);
        return u;
    }
};

TEST_F(RecallWithoutRoom, OnlyALivingOwnerOfTheTeamRecallsAUnitThatDoesNotRide) {
    using hit_test::Calls;
    struct Case {
        const char* what;
        u16 kind;
        i32 ownerTeam;
        bool ownerDead, riding, noOwner;
    };
    const Case cases[] = {
        {"another team's owner", hit_test::FOOT, 1, false, false, false},
        {"a structure", hit_test::TOWER, 0, false, false, false},
        {"a rider", hit_test::FOOT, 0, false, true, false},
        {"a dead owner", hit_test::FOOT, 0, true, false, false},
        {"no owner", hit_test::FOOT, 0, false, false, true},
    };
    for (const Case& c : cases) {
        Calls.clear();
        Flashes.clear();
        hit_test::HitUnit* u = At(Make(c.kind, 0), 40, 50);
        hit_test::HitUnit* owner = At(Make(hit_test::HEAVY, c.ownerTeam), 300, 300);
        if (c.riding) u->SetRiding(1);
        if (c.ownerDead) owner->lifeState = 1;
        EXPECT_EQ(u->RecallToOwner(c.noOwner ? nullptr : owner), 0) << c.what;
        EXPECT_TRUE(Flashes.empty()) << c.what;
        EXPECT_TRUE(Calls.empty()) << c.what;
    }

    // Allowed, but nowhere to go: the unit stays after the flash and sound.
    Calls.clear();
    hit_test::HitUnit* u = At(Make(hit_test::FOOT, 0), 40, 50);
    hit_test::HitUnit* owner = At(Make(hit_test::HEAVY, 0), 300, 300);
    EXPECT_EQ(u->RecallToOwner(owner), 0);
    EXPECT_EQ(Flashes, (std::vector<std::string>{"flash at 40,50,0"}));
    EXPECT_EQ(Calls, (std::vector<std::string>{"sound 451 at 1005"}));
    EXPECT_EQ(Where(u), "40,50,0");
}

// A hit of 3213 asks for the recall with the bullet's owner.
TEST_F(RecallWithoutRoom, TheRecallBulletCallsItsOwner) {
    hit_test::HitUnit* u = At(Make(hit_test::FOOT, 0), 40, 50);
    hit_test::HitUnit* owner = At(Make(hit_test::HEAVY, 0), 300, 300);
    const Outcome o = Hit(u, Bullet(3213, owner, 0));
    EXPECT_EQ(o.result, 0) << "no place found";
    EXPECT_EQ(Flashes, (std::vector<std::string>{"flash at 40,50,0"}));
}

class RecallOnAMap : public place_test::PlaceEnv {
  protected:
    void SetUp() override {
        PlaceEnv::SetUp();
        Install_Flash_Recorder();
        Unit_Place_Hooks.playUnitSound = [](i32 sound, K2Object*) {
            place_test::Calls.push_back("sound " + std::to_string(sound));
        };
    }
    void TearDown() override {
        SFX_Tables = {};
        PlaceEnv::TearDown();
    }
};

TEST_F(RecallOnAMap, TheUnitLandsBesideItsOwner) {
    place_test::PlaceUnit* u = Make(1001);
    place_test::PlaceUnit* owner = Make(1002);
    u->Set_Position(40, 50, 0);
    owner->Set_Position(300, 310, 0);
    ASSERT_EQ(u->RecallToOwner(owner), 1);
    i16 p[3];
    u->GetPosition(p);
    const i32 dx = p[0] - 300;
    const i32 dy = p[1] - 310;
    EXPECT_LE(dx * dx + dy * dy, 64 * 64) << Where(u);
    EXPECT_EQ(Flashes, (std::vector<std::string>{"flash at 40,50,0", "flash at " + Where(u)}));
    EXPECT_EQ(place_test::Calls, (std::vector<std::string>{"sound 451"}));
}

}  // namespace
