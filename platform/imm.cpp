/*
 * Turns the backend's text events into state kept for each window and into posted messages, and
 * lets the program read that state back. An event is converted to Text_Code_Page, stored in the
 * window's InputContext under Lock, and then announced; storing first means the message's handler
 * finds the string waiting. The program answers by fetching the context and pulling the text or
 * candidate list from it. Contexts appear on first use and are not erased here, so a handle stays
 * valid. The code page has to be set before text arrives, since stored strings are not converted
 * again.
 */
#include "platform/imm.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/message.h"

struct InputContext {
    std::string composition;
    std::string result;
    // True from the posted start message until the text is committed or cancelled.
    bool composing = false;
    bool candidates = false;
    bool open = true;
    // Each is a finished CANDIDATELIST block, ready to copy out; empty means no list.
    std::vector<u8> lists[CANDIDATE_LISTS];
};

namespace {
std::mutex Lock;
// A map's nodes don't move on insertion, so the pointers handed out as HIMC survive new windows.
std::map<HWND, InputContext> Contexts;
UINT Text_Code_Page = 437;

std::string To_Code_Page(const char* utf8) {
    // Allows two output bytes for each UTF-8 byte plus the terminator; the resize below trims the
    // rest.
    std::string out(std::strlen(utf8) * 2 + 1, '\0');
    Utf8_To_Codepage(Text_Code_Page, utf8, out.data(), out.size());
    out.resize(std::strlen(out.c_str()));
    return out;
}

// In a single-byte code page no byte is a lead byte, so such text goes out as WM_CHAR.
bool Has_Double_Byte(const std::string& text) {
    for (char c : text)
        if (IsDBCSLeadByteEx(Text_Code_Page, static_cast<u8>(c))) return true;
    return false;
}

// The caller holds Lock. The flag makes repeated editing events post a single start message.
void Start_Composition(HWND window, InputContext& c) {
    if (c.composing) return;
    c.composing = true;
    PostMessageA(window, WM_IME_STARTCOMPOSITION, 0, 0);
}
}  // namespace

HIMC ImmGetContext(HWND window) {
    if (!window || !IsWindow(window)) return nullptr;
    std::lock_guard<std::mutex> hold(Lock);
    return &Contexts[window];
}

BOOL ImmReleaseContext(HWND, HIMC context) {
    return context != nullptr;
}

// Returns the full length even when less fits: 6 stored bytes and a size of 4 copy 4 and return 6.
i32 ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD size) {
    if (!context) return -1;
    std::lock_guard<std::mutex> hold(Lock);
    const std::string* text = index == GCS_RESULTSTR ? &context->result
                              : index == GCS_COMPSTR ? &context->composition
                                                     : nullptr;
    if (!text) return -1;
    if (buffer) std::memcpy(buffer, text->data(), text->size() < size ? text->size() : size);
    return static_cast<i32>(text->size());
}

BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD) {
    if (!context) return 0;
    const bool cancel = action == NI_COMPOSITIONSTR && index == CPS_CANCEL;
    {
        // The block ends before the backend is called, so an event it raises in turn can take
        // Lock.
        std::lock_guard<std::mutex> hold(Lock);
        if (cancel) {
            context->composition.clear();
            context->composing = false;
        } else if (action == NI_CLOSECANDIDATE) {
            context->candidates = false;
        }
    }
    if (cancel) Platform_Backend().Cancel_Composition();
    return 1;
}

bool Imm_Candidates_Open(HIMC context) {
    std::lock_guard<std::mutex> hold(Lock);
    return context && context->candidates;
}

DWORD ImmGetCandidateListA(HIMC context, DWORD index, CANDIDATELIST* list, DWORD size) {
    if (!context || index >= CANDIDATE_LISTS) return 0;
    std::lock_guard<std::mutex> hold(Lock);
    const std::vector<u8>& block = context->lists[index];
    // A null list only asks for the size, so a caller can allocate and call again.
    if (list && size >= block.size()) std::memcpy(list, block.data(), block.size());
    return static_cast<DWORD>(block.size());
}

BOOL ImmGetOpenStatus(HIMC context) {
    if (!context) return 0;
    std::lock_guard<std::mutex> hold(Lock);
    return context->open ? 1 : 0;
}

DWORD ImmGetProperty(void*, DWORD) {
    return 0;
}

void* GetKeyboardLayout(DWORD) {
    return nullptr;
}

BOOL ImmSetCompositionStringA(HIMC context, DWORD index, const void*, DWORD, const void*, DWORD) {
    if (!context || index != SCS_SETSTR) return 0;
    std::lock_guard<std::mutex> hold(Lock);
    // composing stays set, so further editing continues without another start message.
    context->composition.clear();
    return 1;
}

void Platform_Set_Text_Code_Page(UINT codePage) {
    Text_Code_Page = codePage;
}

void Platform_Text_Typed(HWND window, const char* utf8) {
    const std::string text = To_Code_Page(utf8);
    if (text.empty()) return;
    if (!Has_Double_Byte(text)) {
        // The cast stops sign extension: 0xE9 arrives as 0xE9, not as a huge value.
        for (char c : text) PostMessageA(window, WM_CHAR, static_cast<u8>(c), 1);
        return;
    }
    std::lock_guard<std::mutex> hold(Lock);
    InputContext& c = Contexts[window];
    // Text committed without prior editing still gets its start message before the result and the
    // end.
    Start_Composition(window, c);
    c.result = text;
    c.composition.clear();
    c.composing = false;
    PostMessageA(window, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    PostMessageA(window, WM_IME_ENDCOMPOSITION, 0, 0);
}

void Platform_Text_Editing(HWND window, const char* utf8) {
    const std::string text = To_Code_Page(utf8);
    std::lock_guard<std::mutex> hold(Lock);
    InputContext& c = Contexts[window];
    // Empty text during a composition does go through, so the program learns that the string was
    // emptied.
    if (text.empty() && !c.composing) return;
    Start_Composition(window, c);
    c.composition = text;
    PostMessageA(window, WM_IME_COMPOSITION, 0, GCS_COMPSTR);
}

void Platform_Hangul_Key(HWND window) {
    PostMessageA(window, WM_KEYDOWN, VK_HANGUL, 0);
}

void Platform_Set_Candidates(HWND window, bool open) {
    std::lock_guard<std::mutex> hold(Lock);
    Contexts[window].candidates = open;
}

void Platform_Set_Candidate_List(HWND window, int index, DWORD style, DWORD pageStart,
                                 DWORD pageSize, const std::vector<std::string>& candidates) {
    if (index < 0 || index >= CANDIDATE_LISTS) return;
    std::vector<u8> block;
    if (!candidates.empty()) {
        // For "ab" and "c" the head is 24 + 8 = 32 bytes, the total 37, and the strings start at
        // 32 and 35.
        const size_t head = offsetof(CANDIDATELIST, dwOffset) + 4 * candidates.size();
        size_t total = head;
        for (const std::string& c : candidates) total += c.size() + 1;
        // The zero fill supplies the terminators and leaves dwSelection at 0.
        block.assign(total, 0);
        auto put = [&](size_t at, DWORD v) {
            for (int b = 0; b < 4; ++b) block[at + b] = static_cast<u8>(v >> (8 * b));
        };
        put(0, static_cast<DWORD>(total));
        put(4, style);
        put(8, static_cast<DWORD>(candidates.size()));
        put(16, pageStart);
        put(20, pageSize);
        size_t at = head;
        for (size_t i = 0; i < candidates.size(); ++i) {
            put(24 + 4 * i, static_cast<DWORD>(at));
            std::memcpy(block.data() + at, candidates[i].data(), candidates[i].size());
            at += candidates[i].size() + 1;
        }
    }
    std::lock_guard<std::mutex> hold(Lock);
    // The block is built before locking; an empty one removes the list.
    Contexts[window].lists[index] = std::move(block);
}

void Platform_Set_Open_Status(HWND window, bool open) {
    std::lock_guard<std::mutex> hold(Lock);
    Contexts[window].open = open;
}
