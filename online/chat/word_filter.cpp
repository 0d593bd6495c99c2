/*
 * Refuses chat lines by searching an upper-case copy for each word of the current table. Both the
 * upper-casing and the search walk the text by whole characters, so the second byte of a
 * double-byte character is neither changed nor taken as the start of a match.
 */
#include "online/chat/word_filter.h"

#include <cstring>

#include "engine/text/font.h"
#include "platform/codepage.h"

namespace {

const char (*Word_Table)[CHAT_FILTER_WORD_SIZE] = CHAT_FILTER_WORDS;
i32 Word_Count = CHAT_FILTER_WORD_COUNT;

// Upper case for single-byte letters only: the trail byte of a double-byte
// character keeps its value, or a Korean syllable would change.
void Word_Filter_Upper(char* text, UINT codePage) {
    for (char* p = text; *p; ++p) {
        const u8 c = static_cast<u8>(*p);
        if (IsDBCSLeadByteEx(codePage, c)) {
            // A lead byte with nothing after it ends the walk; skipping its trail byte would carry
            // p past the terminator.
            if (p[1] == 0) return;
            ++p;
        } else if (c >= 'a' && c <= 'z') {
            *p = static_cast<char>(c - 'a' + 'A');
        }
    }
}

}  // namespace

void Chat_Word_Table_Install(const char (*words)[CHAT_FILTER_WORD_SIZE], i32 count) {
    if (words == nullptr || count < 0) {
        Word_Table = CHAT_FILTER_WORDS;
        Word_Count = CHAT_FILTER_WORD_COUNT;
        return;
    }
    Word_Table = words;
    Word_Count = count;
}

const char* Find_Word_DBCS(const char* text, const char* word) {
    if (text == nullptr || word == nullptr || word[0] == 0) return nullptr;
    const UINT codePage = static_cast<UINT>(Get_Code_Page());
    const size_t wordLength = strnlen(word, CHAT_FILTER_WORD_SIZE - 1);
    size_t left = std::strlen(text);
    // Stopping once fewer bytes are left than the word has keeps memcmp inside the text: 4 bytes
    // against a 3-byte word allow at most two starts.
    for (const char* p = text; left >= wordLength;) {
        if (std::memcmp(p, word, wordLength) == 0) return p;
        // A lead byte just before the end steps onto the terminator, never
        // past it.
        const size_t step = IsDBCSLeadByteEx(codePage, static_cast<u8>(*p)) && left > 1 ? 2 : 1;
        p += step;
        left -= step;
    }
    return nullptr;
}

i32 Chat_Word_Filter(const char* text) {
    if (text == nullptr || Get_Code_Page() != CODE_PAGE_KOREAN) return 0;
    char copy[CHAT_FILTER_TEXT_MAX + 1] = {};
    std::strncpy(copy, text, CHAT_FILTER_TEXT_MAX);
    Word_Filter_Upper(copy, CODE_PAGE_KOREAN);
    for (i32 k = 0; k < Word_Count; ++k) {
        char word[CHAT_FILTER_WORD_SIZE] = {};
        // Copying 31 of the 32 bytes leaves a terminator even when an entry fills its row.
        std::memcpy(word, Word_Table[k], CHAT_FILTER_WORD_SIZE - 1);
        if (Find_Word_DBCS(copy, word)) return 1;
    }
    return 0;
}
