// The chat word filter: a line that holds a listed word is refused. Only
// Korean systems (code page 949) filter; the words are upper case and the
// line is compared in upper case.
#pragma once

#include "platform/types.h"

constexpr i32 CHAT_FILTER_WORD_COUNT = 145;
constexpr i32 CHAT_FILTER_WORD_SIZE = 32;
// The filter looks at this many characters of a line.
constexpr i32 CHAT_FILTER_TEXT_MAX = 256;
constexpr i32 CODE_PAGE_KOREAN = 949;

extern const char CHAT_FILTER_WORDS[CHAT_FILTER_WORD_COUNT][CHAT_FILTER_WORD_SIZE];

// The table the filter uses: the built-in one, or (tests) another of count
// words; null restores the built-in one.
void Chat_Word_Table_Install(const char (*words)[CHAT_FILTER_WORD_SIZE], i32 count);

// 1 when the text holds a listed word; always 0 unless the code page is 949.
i32 Chat_Word_Filter(const char* text);
// The first place in text where word's bytes follow, stepping one character
// at a time (two bytes for a lead byte of the code page); null when none.
const char* Find_Word_DBCS(const char* text, const char* word);
