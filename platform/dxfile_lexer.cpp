/*
 * Turns .X text into tokens with one token of lookahead, for both the template reader and the
 * document parser. Next takes its token through Peek, which scans only when none is held. The
 * scanner steps over separators and comments, then chooses the token kind from the first
 * character; it judges no grammar and leaves number conversion to its callers. A separate helper
 * turns identifier text into a GUID.
 */
#include <cctype>
#include <cstdlib>

#include "platform/dxfile_internal.h"

namespace dxfile {

namespace {

bool Name_Start(char c) {
    // The cast matters because isalpha is undefined for negative values, which a plain char above
    // 127 can have.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool Name_Char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

bool Number_Char(char c) {
    // Deliberately loose: "1.5-2" becomes one Number token, and the code that converts it must
    // reject it.
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
           c == 'e' || c == 'E';
}

}  // namespace

Token Lexer::Peek() {
    if (!peeked_) {
        ahead_ = Scan();
        peeked_ = true;
    }
    return ahead_;
}

Token Lexer::Next() {
    Token t = Peek();
    peeked_ = false;
    return t;
}

Token Lexer::Scan() {
    // Repeats because a comment may be followed by more separators or another comment.
    for (;;) {
        while (at_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[at_])) ||
                                      text_[at_] == ',' || text_[at_] == ';'))
            ++at_;
        if (at_ >= text_.size()) return {Tok::End, {}};
        bool slashes = text_[at_] == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/';
        if (!slashes && text_[at_] != '#') break;
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    }
    const char c = text_[at_];
    switch (c) {
        case '{':
            ++at_;
            return {Tok::Open, {}};
        case '}':
            ++at_;
            return {Tok::Close, {}};
        case '[':
            ++at_;
            return {Tok::OpenSquare, {}};
        case ']':
            ++at_;
            return {Tok::CloseSquare, {}};
        default:
            break;
    }
    Token t;
    if (c == '"') {
        for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
            t.text += text_[at_];
        }
        if (at_ >= text_.size()) return {Tok::Error, {}};
        ++at_;
        t.kind = Tok::String;
        return t;
    }
    if (c == '<') {
        std::size_t close = text_.find('>', at_);
        if (close == std::string_view::npos) return {Tok::Error, {}};
        t.text = std::string(text_.substr(at_ + 1, close - at_ - 1));
        at_ = close + 1;
        t.kind = Tok::Guid;
        return t;
    }
    // Names are tested before numbers, so "e5" is a Name although e is also a number character.
    if (Name_Start(c)) {
        while (at_ < text_.size() && Name_Char(text_[at_])) t.text += text_[at_++];
        t.kind = Tok::Name;
        return t;
    }
    if (Number_Char(c)) {
        while (at_ < text_.size() && Number_Char(text_[at_])) t.text += text_[at_++];
        t.kind = Tok::Number;
        return t;
    }
    // The position does not move, so scanning again gives Error again.
    return {Tok::Error, {}};
}

bool Parse_Guid(const std::string& text, GUID* out) {
    // Positions of the hyphens in the 36 characters.
    if (text.size() != 36) return false;
    std::string hex;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen != (text[i] == '-')) return false;
        if (!hyphen && !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
        if (!hyphen) hex += text[i];
    }
    // Offsets count hex digits with the hyphens removed: 8, 4 and 4 digits for the first three
    // fields, then eight bytes from digit 16. The last byte, i = 7, takes digits 30 and 31.
    auto field = [&](std::size_t at, std::size_t digits) {
        return static_cast<u32>(std::strtoul(hex.substr(at, digits).c_str(), nullptr, 16));
    };
    out->data1 = field(0, 8);
    out->data2 = static_cast<u16>(field(8, 4));
    out->data3 = static_cast<u16>(field(12, 4));
    for (int i = 0; i < 8; ++i) out->data4[i] = static_cast<u8>(field(16 + 2 * i, 2));
    return true;
}

}  // namespace dxfile
