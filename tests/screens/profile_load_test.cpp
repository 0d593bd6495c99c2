/*
 * Checks the profile file format from both sides: files built by Write_Profile are loaded by
 * UserProfile, and files saved by UserProfile are compared with the writer's bytes. A load either
 * takes the file whole or leaves the initial values, and a save that fails keeps the previous
 * file. The third name is the password, which a save puts into the credential store and blanks in
 * the file, and a load brings back. Tests that read back do so through a fresh profile, so the
 * values must have passed through the file or the store.
 */
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

#include "screens/profile/remembered_password.h"
#include "tests/screens/profile_fixture.h"
#include "tests/support/fuzz_seed.h"

namespace {

// Shows that a refused file left nothing half loaded: progress is -1, the options equal their
// defaults and the name, phone and address lists are empty.
void Expect_Init_Values(const UserProfile& p) {
    for (i32 c = 0; c < PROFILE_CAMPAIGNS; ++c) EXPECT_EQ(p.Progress(c), -1);
    for (i32 i = 0; i < PROFILE_OPTIONS; ++i) EXPECT_EQ(p.Option(i), PROFILE_DEFAULT_OPTIONS[i]);
    EXPECT_EQ(p.NameCount(), 0);
    EXPECT_EQ(p.PhoneCount(), 0);
    EXPECT_EQ(p.AddressCount(), 0);
}

// Fills every list and gives several of them different lengths, so that a reader stepping by a
// wrong count or entry size goes astray. Names entry 2 is the one treated as the password.
ProfileFile Sample_File() {
    ProfileFile f;
    f.extra = {{"a1", "b1", "c1", 7, 200, "d1"}};
    f.addresses = {{"10.0.0.1", "home"}, {"host.example", "club"}};
    f.sparePairs = {{"p", "q"}};
    f.phones = {{"Kim", "555-0101"}};
    f.spareNames = {"spare"};
    f.names = {"Captain", "user-id", "pw"};
    f.progress = {3, 0, -1, 4, -1, 1};
    f.options = {2, 1039, 1102, 1043, 200, 60, 90, 170, 84, 0, 1};
    return f;
}

// Reads in binary and appends by length, so zero bytes inside the file are kept. A file that
// cannot be opened gives an empty string.
std::string File_Bytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (!f) return bytes;
    char buffer[4096];
    // Reads blocks of up to 4096 bytes until fread returns 0.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

}  // namespace

// Every file the reader meets, from the writer: what it takes, what it refuses
// (and then leaves the profile as Init made it).
TEST_F(ProfileTest, LoadTakesWholeConsistentFilesAndRefusesTheRest) {
    // Each case edits a copy of the sample file. Cases meant to load must keep a game speed of 200
    // and "pw" as the third name, since the loop checks both.
    struct Case {
        const char* what;
        std::function<void(ProfileFile&)> edit;
        bool loads;
    };
    const Case cases[] = {
        {"standard file", [](ProfileFile&) {}, true},
        {"version 3", [](ProfileFile& f) { f.version = 3; }, false},
        {"version 6", [](ProfileFile& f) { f.version = 6; }, false},
        {"size word is not the length", [](ProfileFile& f) { f.sizeWord = 10000; }, false},
        {"longer than the image",
         [](ProfileFile& f) { f.length = f.sizeWord.emplace(PROFILE_IMAGE_SIZE + 4); }, false},
        {"a shorter whole file", [](ProfileFile& f) { f.length = 2000; }, true},
        {"only the version and size", [](ProfileFile& f) { f.length = 5; }, false},
        {"cut inside the header", [](ProfileFile& f) { f.length = 20; }, false},
        {"a list count of 256",
         [](ProfileFile& f) { f.headerWords = std::vector<i32>{0, 0, 0, 0, 256, 0, 6}; }, false},
        {"a negative count",
         [](ProfileFile& f) { f.headerWords = std::vector<i32>{0, -1, 0, 0, 0, 3, 6}; }, false},
        {"seven progress words",
         [](ProfileFile& f) { f.headerWords = std::vector<i32>{1, 2, 1, 1, 1, 3, 7}; }, false},
        {"six header words",
         [](ProfileFile& f) { f.headerWords = std::vector<i32>{1, 2, 1, 1, 1, 3}; }, false},
        {"lists running past the end",
         [](ProfileFile& f) { f.headerWords = std::vector<i32>{124, 2, 1, 1, 1, 3, 6}; }, false},
        // 254 phone entries fit with no progress words, not with the six a
        // save writes.
        {"more than a saved image holds",
         [](ProfileFile& f) {
             // 34 header bytes, 254 * 40 for the phones and 44 for the options make 10238, within
             // the 10240 of a saved file. The 24 bytes of progress that a save adds would make it
             // 10262, so such a profile could be loaded but never saved again.
             f = ProfileFile{};
             f.phones.resize(254);
             f.progress.clear();
         },
         false},
        {"no progress words",
         [](ProfileFile& f) {
             // Progress is the one list that may be missing; the campaigns then keep -1.
             f.progress.clear();
             f.options[OPTION_GAME_SPEED] = 200;
             f.names = {"", "", "pw"};
         },
         true},
        {"the options cut off",
         [](ProfileFile& f) { f.length = 34 + 82 + 80 + 40 + 40 + 20 + 60 + 24 + 40; }, false},
        {"the options just fit",
         [](ProfileFile& f) { f.length = 34 + 82 + 80 + 40 + 40 + 20 + 60 + 24 + 44; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileFile f = Sample_File();
        c.edit(f);
        // The file is written under its full name but loaded as plain TORV, so the load also has
        // to add the extension.
        ASSERT_TRUE(Save_Profile(f, Path("TORV.usr")));
        auto p = Fresh();
        EXPECT_EQ(p->Load(Path().c_str()), c.loads ? 1 : 0);
        if (!c.loads) {
            Expect_Init_Values(*p);
            continue;
        }
        // The image size leaves out the first five bytes of the file, the version and the size
        // word.
        EXPECT_EQ(p->ImageSize(), static_cast<i32>(f.length) - 5);
        EXPECT_EQ(p->Progress(3), f.progress.empty() ? -1 : 4);
        EXPECT_EQ(p->Option(OPTION_GAME_SPEED), 200);
        EXPECT_STREQ(p->Name(2), "pw");
    }
}

TEST_F(ProfileTest, AMissingFileLeavesTheDefaults) {
    // The 0 only reports that nothing was read; the profile stays usable with the values Init gave
    // it.
    EXPECT_EQ(profile->Load(Path("NOPE").c_str()), 0);
    Expect_Init_Values(*profile);
    EXPECT_EQ(profile->Option(OPTION_SOUND_VOLUME), 255);
    EXPECT_EQ(profile->Option(OPTION_MUSIC_VOLUME), 255);
    EXPECT_EQ(profile->Option(OPTION_GAME_SPEED), 168);
    EXPECT_EQ(profile->Option(OPTION_SCROLL_SPEED), 170);
}

TEST_F(ProfileTest, EveryFieldRoundTripsAndSaveWritesTheWritersImage) {
    ProfileFile f = Sample_File();
    ASSERT_TRUE(Save_Profile(f, Path("IN.usr")));
    const std::vector<u8> seed = Write_Profile(f);
    // The same bytes are kept as a starting input for fuzzing the reader.
    ASSERT_TRUE(test_support::Keep_Fuzz_Seed("profile", "sample", {seed.begin(), seed.end()}));
    ASSERT_EQ(profile->Load(Path("IN").c_str()), 1);
    EXPECT_EQ(profile->Extra(0).x, 7);
    EXPECT_EQ(profile->Extra(0).y, 200);
    EXPECT_STREQ(profile->Extra(0).d, "d1");
    EXPECT_STREQ(profile->Address(1).address, "host.example");
    EXPECT_STREQ(profile->Address(1).name, "club");
    EXPECT_STREQ(profile->SparePair(0).second, "q");
    EXPECT_STREQ(profile->Phone(0).number, "555-0101");
    EXPECT_STREQ(profile->SpareName(0), "spare");

    ASSERT_EQ(profile->Save(Path("OUT").c_str()), 1);
    EXPECT_EQ(profile->ImageSize(), PROFILE_IMAGE_SIZE);
    // Byte for byte the writer's file, but for the password kept elsewhere.
    f.names[2] = "";
    // The sample's "pw" went to the store on saving, so the expected file has an empty third name.
    const std::vector<u8> expected = Write_Profile(f);
    EXPECT_EQ(File_Bytes(Path("OUT.usr")), std::string(expected.begin(), expected.end()));
}

TEST_F(ProfileTest, VersionFourDropsTheTestNumbersAndIsSavedAsFive) {
    ProfileFile f;
    f.version = PROFILE_OLD_VERSION;
    // The wanted entries lie between the two test numbers, so the check covers both the removal
    // and the closing of the gaps: entries 0, 2 and 4 become 0, 1 and 2 in their old order.
    f.phones = {{"a", "111"}, {"t1", "2222-3333"}, {"b", "222"}, {"t3", "2222-3335"}, {"c", "333"}};
    ASSERT_TRUE(Save_Profile(f, Path("TORV.usr")));
    const std::vector<u8> seed = Write_Profile(f);
    ASSERT_TRUE(test_support::Keep_Fuzz_Seed("profile", "version4", {seed.begin(), seed.end()}));
    ASSERT_EQ(profile->Load(Path().c_str()), 1);
    ASSERT_EQ(profile->PhoneCount(), 3);
    EXPECT_STREQ(profile->Phone(0).name, "a");
    EXPECT_STREQ(profile->Phone(1).name, "b");
    EXPECT_STREQ(profile->Phone(2).name, "c");
    EXPECT_EQ(profile->Version(), PROFILE_VERSION);
    ASSERT_EQ(profile->Save(Path().c_str()), 1);
    // The first byte of the file is the version.
    EXPECT_EQ(File_Bytes(Path("TORV.usr"))[0], PROFILE_VERSION);

    // A current file keeps such numbers.
    f.version = PROFILE_VERSION;
    ASSERT_TRUE(Save_Profile(f, Path("TORV.usr")));
    ASSERT_EQ(profile->Load(Path().c_str()), 1);
    EXPECT_EQ(profile->PhoneCount(), 5);
}

// Texts are kept as 20-byte fields; a double-byte character that would not
// fit whole is left out rather than split.
TEST_F(ProfileTest, TextFieldsKeepTwentyBytesAndWholeCharacters) {
    // A and nine syllables take 19 bytes, so a tenth would need bytes 20 and 21 and is dropped
    // whole. Finding this out means walking from the start of the text, because a trail byte alone
    // can look like a lead.
    const std::string lead = "\xB0\xA1";  // one Hangul syllable in code page 949
    struct Case {
        i32 codePage;
        std::string text;
        std::string read;
    };
    const Case cases[] = {
        {437, "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
        {949, "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
        // A lead byte at byte 20 goes, with its trail.
        {949, "ABCDEFGHIJKLMNOPQRS" + lead + "Z", "ABCDEFGHIJKLMNOPQRS"},
        // Ten whole characters fill the field exactly.
        {949, lead + lead + lead + lead + lead + lead + lead + lead + lead + lead + "Z",
         lead + lead + lead + lead + lead + lead + lead + lead + lead + lead},
        // Trail bytes that could be leads are stepped over as trails.
        {949, "A" + lead + lead + lead + lead + lead + lead + lead + lead + lead + lead,
         "A" + lead + lead + lead + lead + lead + lead + lead + lead + lead},
        // Without a double-byte code page the bytes are cut at 20.
        {437, "ABCDEFGHIJKLMNOPQRS" + lead, "ABCDEFGHIJKLMNOPQRS\xB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The code page decides where a text is cut, so it is set before any text enters the
        // profile. The fixture restores the old one.
        Set_Code_Page(c.codePage);
        auto p = Fresh();
        p->AppendNameEntry(c.text.c_str());
        ASSERT_EQ(p->Save(Path().c_str()), 1);
        auto back = Fresh();
        ASSERT_EQ(back->Load(Path().c_str()), 1);
        EXPECT_EQ(std::string(back->Name(0)), c.read);
    }
}

TEST_F(ProfileTest, ThePasswordGoesToTheStoreNeverIntoTheFile) {
    for (const char* name : {"Captain", "user-id", "hunter2secret"}) profile->AppendNameEntry(name);
    ASSERT_EQ(profile->Save(Path().c_str()), 1);
    const std::string bytes = File_Bytes(Path("TORV.usr"));
    EXPECT_EQ(bytes.find("hunter2"), std::string::npos);
    const std::size_t names = 34;  // no other list: the names follow the header
    // Each name takes 20 bytes padded with zeros: seven letters and 13 zeros here. The third name
    // begins at 34 + 40 = 74 and must be all zeros.
    EXPECT_EQ(bytes.substr(names, 20), std::string("Captain").append(13, '\0'));
    EXPECT_EQ(bytes.substr(names + 40, 20), std::string(20, '\0'));

    auto back = Fresh();
    ASSERT_EQ(back->Load(Path().c_str()), 1);
    EXPECT_STREQ(back->Name(2), "hunter2secret");

    // Where nothing is kept the password is gone, not written out.
    ForgetfulStore none;
    Set_Credential_Store(&none);
    auto forgotten = Fresh();
    // The same file now loads with a store that finds nothing: the load still succeeds and the
    // password is simply empty.
    ASSERT_EQ(forgotten->Load(Path().c_str()), 1);
    EXPECT_STREQ(forgotten->Name(2), "");
}

TEST_F(ProfileTest, AClearPasswordInAnOldFileMovesIntoTheStore) {
    ProfileFile f;
    f.names = {"Captain", "user-id", "oldpass"};
    ASSERT_TRUE(Save_Profile(f, Path("TORV.usr")));
    ASSERT_EQ(profile->Load(Path().c_str()), 1);
    // A password found in the file is used as it is; the move into the store happens at the next
    // save.
    EXPECT_STREQ(profile->Name(2), "oldpass");
    ASSERT_EQ(profile->Save(Path().c_str()), 1);
    EXPECT_EQ(File_Bytes(Path("TORV.usr")).find("oldpass"), std::string::npos);
    std::string kept;
    // The store's key is the full file path with its extension, even though the profile was saved
    // under the name without one.
    ASSERT_TRUE(store.Lookup(Path("TORV.usr"), &kept));
    EXPECT_EQ(kept, "oldpass");

    // An emptied password is forgotten.
    profile->SetNameEntry("", 2);
    ASSERT_EQ(profile->Save(Path().c_str()), 1);
    EXPECT_FALSE(store.Lookup(Path("TORV.usr"), &kept));
}

TEST_F(ProfileTest, TheLoginScreensPasswordSurvivesARunOnlyInTheStore) {
    RememberedPassword password(*profile);
    EXPECT_EQ(password.Get(), nullptr);
    ASSERT_EQ(password.Set("s3cret"), 1);
    // The password has to sit at entry 2, so setting it in an empty list first adds the two names
    // before it.
    EXPECT_EQ(profile->NameCount(), 3);  // two empty entries before it
    ASSERT_EQ(profile->Save(Path().c_str()), 1);
    EXPECT_EQ(File_Bytes(Path("TORV.usr")).find("s3cret"), std::string::npos);

    auto back = Fresh();
    ASSERT_EQ(back->Load(Path().c_str()), 1);
    RememberedPassword loaded(*back);
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_STREQ(loaded.Get(), "s3cret");
    // Forget clears the loaded profile at once, but the save has to follow before a later load
    // also finds no password.
    loaded.Forget();
    EXPECT_EQ(loaded.Get(), nullptr);
    ASSERT_EQ(back->Save(Path().c_str()), 1);
    auto again = Fresh();
    ASSERT_EQ(again->Load(Path().c_str()), 1);
    EXPECT_EQ(RememberedPassword(*again).Get(), nullptr);
}

TEST_F(ProfileTest, AFailedWriteKeepsTheOldFile) {
    profile->RaiseProgress(1, 3);
    ASSERT_EQ(profile->Save(Path().c_str()), 1);
    const std::string before = File_Bytes(Path("TORV.usr"));
    profile->RaiseProgress(1, 5);

    // A disk that fills after 4 KiB.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again. A profile file has 10240
    // bytes and cannot fit into 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const i32 saved_ok = profile->Save(Path().c_str());
    // The limit holds for the whole process, so it is lifted before any check that could leave the
    // test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(saved_ok, 0);
    EXPECT_EQ(File_Bytes(Path("TORV.usr")), before);
    // The new contents are first written beside the old file under this name, and a failed save
    // must not leave them behind.
    EXPECT_FALSE(dir.exists("TORV.usr.new"));

    // A file that cannot be created at all.
    std::filesystem::create_directory(Path("TORV.usr.new"));
    EXPECT_EQ(profile->Save(Path().c_str()), 0);
    EXPECT_EQ(File_Bytes(Path("TORV.usr")), before);
}

TEST_F(ProfileTest, ListsThatDoNotFitTheImageWriteNothing) {
    ASSERT_EQ(profile->Save(Path().c_str()), 1);
    const std::string before = File_Bytes(Path("TORV.usr"));
    // 255 phone entries alone take 10,200 bytes.
    for (i32 i = 0; i < 255; ++i) ASSERT_EQ(profile->AppendPhoneEntry({}), 1);
    // With 34 header, 24 progress and 44 option bytes the total is 10302, over the 10240 of the
    // file. Save refuses before it touches the old file or creates a new one.
    EXPECT_EQ(profile->Save(Path().c_str()), 0);
    EXPECT_EQ(File_Bytes(Path("TORV.usr")), before);
    EXPECT_EQ(profile->Save(Path("OTHER").c_str()), 0);
    EXPECT_FALSE(dir.exists("OTHER.usr"));
    // Just within the image it saves.
    auto p = Fresh();
    // 253 * 40 + 34 + 24 + 44 = 10222 bytes fit; one more phone would make 10262.
    for (i32 i = 0; i < 253; ++i) ASSERT_EQ(p->AppendPhoneEntry({}), 1);
    EXPECT_EQ(p->Save(Path().c_str()), 1);
}
