/*
 * Picks an OEM code page from the locale and converts text between code pages and UTF-8 through
 * iconv. Codepage_To_Utf8 splits its input into one- and two-byte characters, turns each into a
 * code point and encodes that itself, while Utf8_To_Codepage hands iconv the whole string. Both
 * build the full result first and let Copy_Out cut it to the caller's buffer. The iconv
 * descriptors are shared, so a conversion holds Converter_Lock from lookup to last use.
 */
#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

const char* Iconv_Name(UINT codePage) {
    switch (codePage) {
        case 949:
            return "CP949";
        case 950:
            return "CP950";
        case 936:
            return "CP936";
        case 932:
            return "CP932";
        case 866:
            return "CP866";
        case 874:
            return "CP874";
        case 437:
            return "CP437";
        case 1250:
            return "CP1250";
        case 1251:
            return "CP1251";
        case 1252:
            return "CP1252";
        default:
            return nullptr;
    }
}

// One converter per (code page, direction), opened on first use and kept.
// iconv descriptors are not thread-safe, so every use holds the lock.
std::mutex Converter_Lock;

// The caller must hold Converter_Lock, both for the map and for as long as it uses the descriptor.
// A failed open is cached as -1 too, so an unknown code page is not tried again.
iconv_t Converter(UINT codePage, bool toUtf) {
    // Kept for the life of the process.
    static auto& converters = *new std::map<std::pair<UINT, bool>, iconv_t>;
    auto key = std::make_pair(codePage, toUtf);
    auto it = converters.find(key);
    if (it != converters.end()) return it->second;
    const char* name = Iconv_Name(codePage);
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    if (name != nullptr) {
        // Naming the byte order keeps iconv from writing a byte order mark, so one code point is
        // exactly four bytes.
        cd = toUtf ? iconv_open("UTF-32LE", name) : iconv_open(name, "UTF-8");
    }
    converters.emplace(key, cd);
    return cd;
}

bool Starts_With(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

UINT GetOEMCP() {
    const char* locale = nullptr;
    // The first variable that is set and not empty decides, even when its language then falls
    // through to 437.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            locale = value;
            break;
        }
    }
    if (locale == nullptr) return 437;
    if (Starts_With(locale, "ko")) return 949;
    // Must come before the plain "zh" test, which would match these locales as well and give 936.
    if (Starts_With(locale, "zh_TW") || Starts_With(locale, "zh_HK")) return 950;
    if (Starts_With(locale, "zh")) return 936;
    if (Starts_With(locale, "ja")) return 932;
    if (Starts_With(locale, "ru")) return 866;
    if (Starts_With(locale, "th")) return 874;
    return 437;
}

BOOL IsDBCSLeadByteEx(UINT codePage, u8 byte) {
    switch (codePage) {
        case 949:
        case 950:
        case 936:
            return byte >= 0x81 && byte <= 0xFE;
        case 932:
            return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        default:
            return 0;
    }
}

u32 Codepage_To_Unicode(UINT codePage, u32 code) {
    char in[2];
    size_t inLeft;
    // A double-byte code is split with the lead byte first: 0xB0A1 becomes the bytes B0 A1.
    if (code > 0xFF) {
        in[0] = static_cast<char>(code >> 8);
        in[1] = static_cast<char>(code);
        inLeft = 2;
    } else {
        in[0] = static_cast<char>(code);
        inLeft = 1;
    }
    // ASCII maps to itself, so it needs neither the lock nor a converter.
    if (code < 0x80) return code;
    std::lock_guard<std::mutex> hold(Converter_Lock);
    iconv_t cd = Converter(codePage, true);
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    // Puts the shared descriptor back in its initial state, whatever the previous conversion left
    // behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof(out);
    // Four of the eight output bytes must remain, meaning exactly one code point was written; a
    // code that yields none or two counts as unknown.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
        outLeft != 4) {
        return 0;
    }
    return static_cast<u32>(out[0]) | (static_cast<u32>(out[1]) << 8) |
           (static_cast<u32>(out[2]) << 16) | (static_cast<u32>(out[3]) << 24);
}

namespace {

// Encodes a code point in one to four bytes by its size: U+AC00 takes the three-byte branch and
// gives EA B0 80.
void Put_Utf8(u32 cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void Copy_Out(const std::string& text, char* out, size_t size) {
    if (size == 0) return;
    // One byte is kept for the terminator, so a size of 4 holds at most 3 bytes of text.
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

void Codepage_To_Utf8(UINT codePage, const char* text, char* out, size_t size) {
    std::string utf8;
    const auto* p = reinterpret_cast<const u8*>(text);
    while (*p != 0) {
        u32 code = *p++;
        if (IsDBCSLeadByteEx(codePage, static_cast<u8>(code))) {
            // A lead byte at the end of the text has no trail byte; it is dropped, as reading on
            // would step over the terminator.
            if (*p == 0) break;
            code = code * 256 + *p++;
        }
        u32 cp = Codepage_To_Unicode(codePage, code);
        if (cp != 0) Put_Utf8(cp, utf8);
    }
    Copy_Out(utf8, out, size);
}

void Utf8_To_Codepage(UINT codePage, const char* text, char* out, size_t size) {
    std::string result;
    {
        std::lock_guard<std::mutex> hold(Converter_Lock);
        iconv_t cd = Converter(codePage, false);
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            // Without a converter the UTF-8 bytes pass through unchanged.
            result = text;
        } else {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char* inPtr = const_cast<char*>(text);
            size_t inLeft = std::strlen(text);
            while (inLeft > 0) {
                char buffer[64];
                char* outPtr = buffer;
                size_t outLeft = sizeof(buffer);
                size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
                result.append(buffer, static_cast<size_t>(outPtr - buffer));
                // E2BIG only means the 64-byte buffer is full: what it held is already appended,
                // and the next round goes on from inPtr.
                if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                    // Skip one UTF-8 character that the code page lacks.
                    result += '?';
                    // Steps over the first byte and then its continuation bytes (10xxxxxx), so a
                    // three-byte character becomes one '?'. At least one byte goes each time,
                    // which keeps the loop finite.
                    do {
                        ++inPtr;
                        --inLeft;
                    } while (inLeft > 0 && (static_cast<u8>(*inPtr) & 0xC0) == 0x80);
                }
            }
        }
    }
    Copy_Out(result, out, size);
}
