// Texts of the lobby on arbitrary bytes: byte 0 chooses the code page (bit
// 0: Korean 949, else 437) and how many words of the rest form a word table;
// the rest splits at NULs into a sender, a word and a line, each also checked
// as a user id. The line goes through the chat word filter with the built-in
// table and with the input's own, the word is looked for in the line, the
// sender is ignored and asked for, and the line is formatted as each kind of
// received chat line. Every text lies in a buffer of exactly its size, so
// that a read past its end shows.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/font.h"
#include "online/chat/ignore_list.h"
#include "online/chat/word_filter.h"
#include "online/login/login_screens.h"
#include "online/requests/online_requests.h"

namespace {

// A heap copy of exactly the text and its terminator.
std::unique_ptr<char[]> Exact(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

void Check_Formatted(const char* line, i32) {
    const std::size_t n = std::strlen(line);
    if (n > static_cast<std::size_t>(CHAT_LINE_MAX)) std::abort();
}

std::vector<std::string> Split(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[k]);
    }
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    Set_Code_Page((choice & 1) ? CODE_PAGE_KOREAN : 437);
    std::vector<std::string> parts = Split(data + 1, size - 1);
    parts.resize(3);
    const auto sender = Exact(parts[0]);
    const auto word = Exact(parts[1]);
    const auto line = Exact(parts[2]);

    // A user id is read up to its terminator, a final lead byte included,
    // and never accepted below three bytes.
    for (const char* text : {sender.get(), word.get(), line.get()})
        if (Is_Valid_User_Id(text) && std::strlen(text) < 3) std::abort();

    Chat_Word_Table_Install(nullptr, 0);
    const i32 builtIn = Chat_Word_Filter(line.get());
    if (builtIn && (choice & 1) == 0) std::abort();

    // The input's word as a one-word table (cut to the table's field).
    char table[1][CHAT_FILTER_WORD_SIZE] = {};
    std::strncpy(table[0], parts[1].c_str(), CHAT_FILTER_WORD_SIZE - 1);
    Chat_Word_Table_Install(table, (choice >> 1) & 1);
    Chat_Word_Filter(line.get());
    Chat_Word_Table_Install(nullptr, 0);

    if (const char* at = Find_Word_DBCS(line.get(), word.get())) {
        // The search takes at most a table word's length of the word.
        const std::size_t n = strnlen(word.get(), CHAT_FILTER_WORD_SIZE - 1);
        if (at < line.get() || std::memcmp(at, word.get(), n) != 0) std::abort();
    }

    Clear_Ignore_List();
    Ignore_List.Add(-1, sender.get(), nullptr, nullptr);
    if (sender.get()[0] && !Is_Ignored(-1, sender.get())) std::abort();
    Is_Ignored(7, word.get());

    OnlineChatHooks& hooks = Online_Chat_Hooks;
    hooks.chatShown = [] { return 1; };
    hooks.isIgnored = (choice & 4) ? Is_Ignored : nullptr;
    hooks.addChatLine = Check_Formatted;
    for (i32 kind = -1; kind <= 3; ++kind) FormatChatLine(kind, line.get(), sender.get());
    hooks = OnlineChatHooks{};
    Clear_Ignore_List();
    return 0;
}
