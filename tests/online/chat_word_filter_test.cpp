// The chat word filter: Korean systems only, upper case on single-byte
// letters, words found only on character boundaries, nothing read past the
// text's end, and the built-in table's shape.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/text/font.h"
#include "online/chat/word_filter.h"

namespace {

const char Chat_Filter_Test_Words[][CHAT_FILTER_WORD_SIZE] = {"BADWORD", "AB", "\xB0\xA1"};

class ChatWordFilter : public ::testing::Test {
  protected:
    void SetUp() override {
        savedCodePage = Get_Code_Page();
        Set_Code_Page(CODE_PAGE_KOREAN);
        Chat_Word_Table_Install(Chat_Filter_Test_Words, 3);
    }
    void TearDown() override {
        Chat_Word_Table_Install(nullptr, 0);
        Set_Code_Page(savedCodePage);
    }
    i32 savedCodePage = 0;
};

TEST_F(ChatWordFilter, KoreanSystemsRefuseLinesHoldingAWord) {
    struct Case {
        const char* text;
        i32 filtered;
    } cases[] = {
        {"badword", 1},
        {"you BadWord you", 1},
        {"at the end: badWORD", 1},
        {"badwor", 0},
        {"bad word", 0},
        {"", 0},
        // A Hangul word among Hangul.
        {"\xC7\xD1\xB0\xA1\xB1\xDB", 1},
        // 'A' and 'B' as trail bytes of two characters are not the word AB.
        {"\x81\x41\x81\x42", 0},
        // The trail byte 'a' of a character keeps its case: no "AB" here.
        {"\x81\x61\x62", 0},
        // The lead byte 0xB0 as a trail byte does not start the Hangul word.
        {"\x81\xB0\xA1", 0},
        {"xab", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Chat_Word_Filter(c.text), c.filtered) << c.text;
    EXPECT_EQ(Chat_Word_Filter(nullptr), 0);
}

TEST_F(ChatWordFilter, OtherCodePagesFilterNothing) {
    for (const i32 codePage : {437, 1252, 950}) {
        Set_Code_Page(codePage);
        EXPECT_EQ(Chat_Word_Filter("BADWORD"), 0) << codePage;
        EXPECT_EQ(Chat_Word_Filter("ab"), 0) << codePage;
    }
}

TEST_F(ChatWordFilter, OnlyTheFirst256CharactersAreLookedAt) {
    std::string text(256, 'x');
    EXPECT_EQ(Chat_Word_Filter((text + "badword").c_str()), 0);
    text.replace(249, 7, "badword");
    EXPECT_EQ(Chat_Word_Filter(text.c_str()), 1);
}

TEST_F(ChatWordFilter, FindStopsAtTheEndEvenAfterALoneLeadByte) {
    // Heap copies, so that a read past the terminator shows under ASan.
    const char* texts[] = {"\xB0", "x\xB0", "\xB0\xB0\xB0"};
    for (const char* t : texts) {
        const size_t n = std::strlen(t) + 1;
        std::unique_ptr<char[]> copy(new char[n]);
        std::memcpy(copy.get(), t, n);
        EXPECT_EQ(Find_Word_DBCS(copy.get(), "Z"), nullptr);
        EXPECT_EQ(Find_Word_DBCS(copy.get(), "ZZZZ"), nullptr);
    }
    const char text[] = "x\xB0\xA1yz";
    EXPECT_EQ(Find_Word_DBCS(text, "yz"), text + 3);
    EXPECT_EQ(Find_Word_DBCS(text, "\xA1y"), nullptr) << "a trail byte starts no word";
    EXPECT_EQ(Find_Word_DBCS(text, ""), nullptr);
    EXPECT_EQ(Find_Word_DBCS(nullptr, "x"), nullptr);
}

TEST_F(ChatWordFilter, TheBuiltInTableHoldsItsWordsInUpperCase) {
    Chat_Word_Table_Install(nullptr, 0);
    for (const auto& word : CHAT_FILTER_WORDS) {
        const size_t n = strnlen(word, CHAT_FILTER_WORD_SIZE);
        ASSERT_GT(n, 0u);
        ASSERT_LT(n, static_cast<size_t>(CHAT_FILTER_WORD_SIZE)) << "terminated";
        for (size_t k = 0; k < n; ++k) EXPECT_FALSE(word[k] >= 'a' && word[k] <= 'z') << word;
    }
    EXPECT_EQ(Chat_Word_Filter("what an idiot"), 1);
    EXPECT_EQ(Chat_Word_Filter("good game, well played"), 0);
}

}  // namespace
