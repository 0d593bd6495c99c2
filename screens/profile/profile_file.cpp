// The profile image: read only when the file is whole and every count and
// list fits it, written beside the old file and renamed over it.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/text/font.h"
#include "platform/codepage.h"
#include "platform/credential_store.h"
#include "platform/user_folders.h"
#include "screens/profile/user_profile.h"

namespace {

// Test numbers that version-4 profiles carried in their phone lists.
constexpr const char* OLD_TEST_NUMBERS[] = {"2222-3333", "2222-3334", "2222-3335"};

// Upper and lower case count as equal. Load uses this to drop such entries from old files.
bool Old_Test_Number(const char* number) {
    for (const char* test : OLD_TEST_NUMBERS)
        if (strcasecmp(number, test) == 0) return true;
    return false;
}

// Bytes after the header words that the counts call for.
i64 Listed_Bytes(const i32* words) {
    // The products are formed in 64 bits so that large counts are not cut before the comparison
    // with the file size. The option words are a fixed part, so zero counts still give 4 *
    // PROFILE_OPTIONS. Load checks the range of each count before calling this.
    return i64{EXTRA_ENTRY_BYTES} * words[HEADER_EXTRA_COUNT] +
           i64{PAIR_ENTRY_BYTES} * (words[HEADER_ADDRESS_COUNT] + words[HEADER_SPARE_PAIR_COUNT] +
                                    words[HEADER_PHONE_COUNT]) +
           i64{TEXT_ENTRY_BYTES} * (words[HEADER_SPARE_NAME_COUNT] + words[HEADER_NAME_COUNT]) +
           4 * i64{words[HEADER_PROGRESS_COUNT]} + 4 * i64{PROFILE_OPTIONS};
}

// The whole image Save writes for these counts (its own header and progress
// word counts).
i64 Saved_Image_Bytes(const i32* words) {
    // Works on a copy because a file may hold fewer progress words than a saved image, which has
    // one for each campaign.
    i32 saved[PROFILE_HEADER_WORDS];
    std::memcpy(saved, words, sizeof saved);
    saved[HEADER_PROGRESS_COUNT] = PROFILE_CAMPAIGNS;
    // The single extra byte is the header word count that stands between the lead and the header
    // words.
    return PROFILE_LEAD_BYTES + 1 + 4 * i64{PROFILE_HEADER_WORDS} + Listed_Bytes(saved);
}

// Puts the value together byte by byte, lowest first, whatever the machine's own order: 01 02 00
// 00 gives 1 + 2 * 256 = 513.
u32 Read_U32(const u8* p) {
    return u32{p[0]} | u32{p[1]} << 8 | u32{p[2]} << 16 | u32{p[3]} << 24;
}

void Put_U32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

// On success image holds the file without its lead bytes. The old version is accepted only by a
// profile of the current version. The version byte is handed back even on failure, when the caller
// should not rely on it.
bool Read_File(const std::string& path, u8 ownVersion, u8* version, std::vector<u8>* image) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    u8 lead[PROFILE_LEAD_BYTES] = {};
    bool ok = std::fread(lead, 1, sizeof lead, file) == sizeof lead &&
              (lead[0] == ownVersion ||
               (lead[0] == PROFILE_OLD_VERSION && ownVersion == PROFILE_VERSION));
    const u32 size = Read_U32(lead + 1);
    // Stays -1 when the seek fails, and so cannot match the size word.
    long length = -1;
    if (ok && std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    // The size word must be the file's length, so nothing is allocated
    // beyond what the file holds.
    ok = ok && size > PROFILE_LEAD_BYTES && size <= u32{PROFILE_IMAGE_SIZE} &&
         length == static_cast<long>(size) && std::fseek(file, PROFILE_LEAD_BYTES, SEEK_SET) == 0;
    // The size is known to exceed the lead, so the image has at least one byte and Load can read
    // the header word count from it.
    if (ok) {
        image->resize(size - PROFILE_LEAD_BYTES);
        ok = std::fread(image->data(), 1, image->size(), file) == image->size();
    }
    std::fclose(file);
    *version = lead[0];
    return ok;
}

}  // namespace

// Writes a field of fixed length, padded with zeros. A text that fills it completely has no
// terminator, which is why the reader adds one. A longer text is cut between characters, not
// inside a double-byte one.
void Pack_Profile_Field(u8* field, const char* text) {
    std::memset(field, 0, PROFILE_FIELD_BYTES);
    const auto* bytes = reinterpret_cast<const u8*>(text);
    const std::size_t length = std::strlen(text);
    if (length <= PROFILE_FIELD_BYTES) {
        std::memcpy(field, bytes, length);
        return;
    }
    const UINT codePage = static_cast<UINT>(Get_Code_Page());
    std::size_t kept = 0;
    // Whether a byte leads a pair can only be told by walking from the start of the text. If one
    // byte is left and the next character needs two, the loop stops and that last byte stays zero.
    while (kept < PROFILE_FIELD_BYTES) {
        const std::size_t width = IsDBCSLeadByteEx(codePage, bytes[kept]) ? 2 : 1;
        if (kept + width > PROFILE_FIELD_BYTES) break;
        kept += width;
    }
    std::memcpy(field, bytes, kept);
}

// Walks forward through the image without checking its end, so Load has to prove that the counts
// fit before calling Read. The order of the reads is the file format and must match
// ProfileImageWriter::Write.
class ProfileImageReader {
  public:
    explicit ProfileImageReader(const std::vector<u8>& image) : at(image.data()) {}

    u8 Byte() { return *at++; }
    i32 Word() {
        const u32 v = Read_U32(at);
        at += 4;
        return static_cast<i32>(v);
    }
    // The target needs room for PROFILE_FIELD_BYTES + 1 characters, because the terminator is
    // added here.
    void Field(char* text) {
        std::memcpy(text, at, PROFILE_FIELD_BYTES);
        text[PROFILE_FIELD_BYTES] = 0;
        at += PROFILE_FIELD_BYTES;
    }

    void Read(UserProfile& p, i32 fileVersion, const i32* words) {
        p.extraCount = words[HEADER_EXTRA_COUNT];
        for (i32 i = 0; i < p.extraCount; ++i) {
            ProfileExtraEntry& e = p.extraList[i];
            Field(e.a);
            Field(e.b);
            Field(e.c);
            e.x = Byte();
            e.y = Byte();
            Field(e.d);
        }
        p.addressCount = words[HEADER_ADDRESS_COUNT];
        for (i32 i = 0; i < p.addressCount; ++i) {
            Field(p.addressList[i].address);
            Field(p.addressList[i].name);
        }
        p.sparePairCount = words[HEADER_SPARE_PAIR_COUNT];
        for (i32 i = 0; i < p.sparePairCount; ++i) {
            Field(p.sparePairList[i].first);
            Field(p.sparePairList[i].second);
        }
        // The count moves on only for entries that are kept, so the next entry overwrites a
        // dropped one. If the second of three entries in an old file is a test number, the first
        // and third end up in slots 0 and 1 and the count is 2.
        p.phoneCount = 0;
        for (i32 i = 0; i < words[HEADER_PHONE_COUNT]; ++i) {
            ProfilePhoneEntry& e = p.phoneList[p.phoneCount];
            Field(e.name);
            Field(e.number);
            if (fileVersion != PROFILE_OLD_VERSION || !Old_Test_Number(e.number)) ++p.phoneCount;
        }
        p.spareNameCount = words[HEADER_SPARE_NAME_COUNT];
        for (i32 i = 0; i < p.spareNameCount; ++i) Field(p.spareNameList[i].text);
        p.nameCount = words[HEADER_NAME_COUNT];
        for (i32 i = 0; i < p.nameCount; ++i) Field(p.nameList[i].text);
        // With fewer words in the file than campaigns, the remaining progress values stay as they
        // were before the load.
        for (i32 i = 0; i < words[HEADER_PROGRESS_COUNT]; ++i) p.campaignProgress[i] = Word();
        for (i32& option : p.options) option = Word();
    }

  private:
    const u8* at;
};

// Writes in the order the reader expects and does not check for the end of the buffer. Save
// compares the needed size with PROFILE_IMAGE_SIZE first.
class ProfileImageWriter {
  public:
    explicit ProfileImageWriter(u8* image) : at(image) {}

    void Byte(u8 v) { *at++ = v; }
    void Word(i32 v) {
        Put_U32(at, static_cast<u32>(v));
        at += 4;
    }
    void Field(const char* text) {
        Pack_Profile_Field(at, text);
        at += PROFILE_FIELD_BYTES;
    }

    void Write(const UserProfile& p) {
        Byte(p.version);
        // The size word is the full fixed size, lead included, because Read_File compares it with
        // the length of the file.
        Word(PROFILE_IMAGE_SIZE);
        Byte(p.headerWordCount);
        for (i32 word : p.headerWords) Word(word);
        for (i32 i = 0; i < p.extraCount; ++i) {
            const ProfileExtraEntry& e = p.extraList[i];
            Field(e.a);
            Field(e.b);
            Field(e.c);
            Byte(e.x);
            Byte(e.y);
            Field(e.d);
        }
        for (i32 i = 0; i < p.addressCount; ++i) {
            Field(p.addressList[i].address);
            Field(p.addressList[i].name);
        }
        for (i32 i = 0; i < p.sparePairCount; ++i) {
            Field(p.sparePairList[i].first);
            Field(p.sparePairList[i].second);
        }
        for (i32 i = 0; i < p.phoneCount; ++i) {
            Field(p.phoneList[i].name);
            Field(p.phoneList[i].number);
        }
        for (i32 i = 0; i < p.spareNameCount; ++i) Field(p.spareNameList[i].text);
        // The remembered password goes to the credential store, never here.
        for (i32 i = 0; i < p.nameCount; ++i)
            Field(i == NAME_ENTRY_PASSWORD ? "" : p.nameList[i].text);
        // All campaigns are written, however few progress words the loaded file had.
        for (i32 progress : p.campaignProgress) Word(progress);
        for (i32 option : p.options) Word(option);
    }

  private:
    u8* at;
};

// Checks everything on local copies first, so a refused file returns 0 with the profile unchanged.
// The accepted version depends on the profile's own version field, which must be set before the
// call.
i32 UserProfile::Load(const char* name) {
    const std::string path = Profile_File_Name(name);
    std::vector<u8> image;
    u8 fileVersion = 0;
    if (!Read_File(path, version, &fileVersion, &image)) return 0;

    const i32 wordCount = image[0];
    // The byte may announce more header words than are known here, but not fewer, and they must
    // all lie inside the image.
    if (wordCount < PROFILE_HEADER_WORDS || 1 + 4 * wordCount > static_cast<i32>(image.size()))
        return 0;
    ProfileImageReader reader(image);
    reader.Byte();
    i32 words[PROFILE_HEADER_WORDS];
    for (i32& word : words) word = reader.Word();
    // Steps over the unknown extra header words, so that the reader stands at the first list
    // entry.
    for (i32 i = PROFILE_HEADER_WORDS; i < wordCount; ++i) reader.Word();
    // The list counts occupy the indices below HEADER_PROGRESS_COUNT and share one limit; the
    // progress count has its own, the number of campaigns.
    for (i32 i = 0; i < HEADER_PROGRESS_COUNT; ++i)
        if (words[i] < 0 || words[i] > PROFILE_LIST_MAX) return 0;
    if (words[HEADER_PROGRESS_COUNT] < 0 || words[HEADER_PROGRESS_COUNT] > PROFILE_CAMPAIGNS)
        return 0;
    // This is the check Read depends on. It comes after the range checks, so no negative count can
    // make the sum look smaller.
    if (1 + 4 * i64{wordCount} + Listed_Bytes(words) > static_cast<i64>(image.size())) return 0;
    // A file with fewer progress words could hold more entries than a saved
    // image: taking it would lose every later save.
    if (Saved_Image_Bytes(words) > PROFILE_IMAGE_SIZE) return 0;

    imageSize = static_cast<i32>(image.size());
    std::memcpy(headerWords, words, sizeof headerWords);
    reader.Read(*this, fileVersion, words);

    std::string password;
    // The file holds an empty password field, so the real text comes from the credential store,
    // with the file's path as key. If the lookup fails the field stays as read.
    if (nameCount > NAME_ENTRY_PASSWORD && Credential_Store()->Lookup(path, &password))
        Copy_Profile_Text(nameList[NAME_ENTRY_PASSWORD].text, password.c_str());
    return 1;
}

i32 UserProfile::Save(const char* name) {
    const i32 counts[PROFILE_HEADER_WORDS] = {extraCount,       addressCount,   sparePairCount,
                                              phoneCount,       spareNameCount, nameCount,
                                              PROFILE_CAMPAIGNS};
    // Lists too large for the fixed image are refused before the header words or the file are
    // touched.
    if (Saved_Image_Bytes(counts) > PROFILE_IMAGE_SIZE) return 0;
    std::memcpy(headerWords, counts, sizeof headerWords);
    // The vector starts out zeroed, so the space after the last option is zero and the file has
    // the same length whatever the lists hold.
    std::vector<u8> image(PROFILE_IMAGE_SIZE);
    ProfileImageWriter(image.data()).Write(*this);

    const std::string path = Profile_File_Name(name);
    // When the file cannot be replaced, the stored password is left alone too, so that it still
    // belongs to the old file.
    if (!Replace_File(path, image.data(), image.size())) return 0;
    imageSize = PROFILE_IMAGE_SIZE;
    // An empty password, or one that could not be stored, removes the old entry; otherwise the
    // next load would bring back an outdated password. The save still counts as done.
    const bool password = nameCount > NAME_ENTRY_PASSWORD && nameList[NAME_ENTRY_PASSWORD].text[0];
    if (!password || !Credential_Store()->Store(path, nameList[NAME_ENTRY_PASSWORD].text))
        Credential_Store()->Forget(path);
    return 1;
}
