/*
 * Checks the rules UserProfile keeps while it is edited: indexed setters that replace or append,
 * campaign progress that never falls, and a selected name that must lie within the names. The
 * fixture hands each ProfileTest an initialised profile, and the setter cases make a fresh one
 * each so that counts do not carry over. The selected name test also goes through a saved file,
 * because a choice past the names cannot be made with the setter. The extension rule is tested
 * apart, as a plain function on strings.
 */
#include "tests/screens/profile_fixture.h"

namespace {

ProfileAddressEntry Address(const char* address) {
    ProfileAddressEntry e{};
    Copy_Profile_Text(e.address, address);
    return e;
}

}  // namespace

TEST_F(ProfileTest, SettersReplaceBelowTheCountAppendFromItAndRefuseOutOfRange) {
    struct Case {
        i32 present;
        i32 index;
        i32 result;
        i32 count;
        i32 changed;  // the entry that holds the new text, -1: none
    };
    // An index below the count replaces; from the count up to 255 it appends at the end, so index
    // 10 with three entries fills entry 3. A list holds at most 255 entries: index 255 works with
    // 254 present but is refused with 255.
    const Case cases[] = {
        {3, 1, 1, 3, 1},        {3, 3, 1, 4, 3},         {3, 10, 1, 4, 3},
        {0, 0, 1, 1, 0},        {3, -1, 0, 3, -1},       {3, 256, 0, 3, -1},
        {255, 255, 0, 255, -1}, {255, 254, 1, 255, 254}, {254, 255, 1, 255, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.present << " entries, index " << c.index);
        auto p = Fresh();
        for (i32 i = 0; i < c.present; ++i) {
            ASSERT_EQ(p->AppendAddressEntry(Address("old")), 1);
            ASSERT_EQ(p->AppendPhoneEntry({}), 1);
            ASSERT_EQ(p->AppendNameEntry("old"), 1);
        }
        EXPECT_EQ(p->SetAddressEntry(Address("new"), c.index), c.result);
        ProfilePhoneEntry phone{};
        Copy_Profile_Text(phone.number, "new");
        EXPECT_EQ(p->SetPhoneEntry(phone, c.index), c.result);
        EXPECT_EQ(p->SetNameEntry("new", c.index), c.result);
        EXPECT_EQ(p->AddressCount(), c.count);
        EXPECT_EQ(p->PhoneCount(), c.count);
        EXPECT_EQ(p->NameCount(), c.count);
        for (i32 i = 0; i < p->AddressCount(); ++i) {
            const char* expected = i == c.changed ? "new" : "old";
            EXPECT_STREQ(p->Address(i).address, expected);
            EXPECT_STREQ(p->Name(i), expected);
            // The phones were appended empty, so an untouched one reads as an empty text.
            EXPECT_STREQ(p->Phone(i).number, i == c.changed ? "new" : "");
        }
    }
}

TEST_F(ProfileTest, ProgressOnlyRises) {
    struct Step {
        i32 campaign, mission, result, stored;
    };
    // A lower mission is accepted with result 1 but leaves the stored 4 alone. Mission 5 is the
    // highest taken, and mission 0 already counts as a rise from the initial -1.
    const Step steps[] = {
        {2, 4, 1, 4},  {2, 3, 1, 4},   {2, 5, 1, 5},   {6, 1, 0, -1},
        {0, 6, 0, -1}, {-1, 0, 0, -1}, {0, -1, 0, -1}, {5, 0, 1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.campaign << ", " << s.mission);
        EXPECT_EQ(profile->RaiseProgress(s.campaign, s.mission), s.result);
        if (s.campaign >= 0 && s.campaign < PROFILE_CAMPAIGNS)
            EXPECT_EQ(profile->Progress(s.campaign), s.stored);
    }
    EXPECT_EQ(profile->Progress(0), -1);
}

TEST_F(ProfileTest, TheSelectedNameStaysWithinTheNames) {
    profile->AppendNameEntry("a");
    profile->AppendNameEntry("b");
    EXPECT_EQ(profile->SetSelectedName(1), 1);
    EXPECT_EQ(profile->GetSelectedName(), 1);
    for (i32 outside : {2, -1, 300}) {
        // A refused choice returns 1 as well, so the option itself is read to see that it did not
        // move.
        EXPECT_EQ(profile->SetSelectedName(outside), 1);
        EXPECT_EQ(profile->Option(OPTION_SELECTED_NAME), 1);
    }
    // A stored choice past the names (a shorter list loaded) reads as 0.
    ProfileFile f;
    f.names = {"a", "b"};
    f.options[OPTION_SELECTED_NAME] = 2;
    ASSERT_TRUE(Save_Profile(f, Path("TORV.usr")));
    ASSERT_EQ(profile->Load(Path().c_str()), 1);
    EXPECT_EQ(profile->GetSelectedName(), 0);
}

TEST(ProfileFileName, TheDefaultExtensionIsAddedOnlyWithoutOne) {
    EXPECT_EQ(Profile_File_Name("TORV"), "TORV.usr");
    // The dot in the folder name does not count as an extension.
    EXPECT_EQ(Profile_File_Name("/a.b/TORV"), "/a.b/TORV.usr");
    EXPECT_EQ(Profile_File_Name("/x/TORV.BAK"), "/x/TORV.BAK");
}
