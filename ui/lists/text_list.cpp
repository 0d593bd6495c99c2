/*
 * Fills a list container with lines of text and scrolls it to its end. List_AddWrappedText has
 * Wrap_Text break a text into newline-ended lines in a buffer, then hands each to
 * List_AddTextLine, which places it under what the list already holds. Positions come from the
 * children themselves, so lines must be added in reading order.
 */
#include "ui/lists/text_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/text/font.h"
#include "ui/controls/control.h"
#include "ui/text/text_measure.h"

Control* List_AddTextLine(Control* list, const char* text, i32 x, i32 y, MemHandle font,
                          const u32* colours, const u8* stateMap, ControlCallback callback,
                          u8 controlType) {
    if (list == nullptr || list->type != CT_CONTAINER) return nullptr;
    const Font* f = Font_Record(font);
    u16 largest = 0;
    i32 below = 0;
    bool any = false;
    for (Control* c = list->FirstChild(); c; c = c->next) {
        largest = std::max(largest, c->id);
        // Two clear pixels under the lowest line: the scroll bars step by a
        // row's height + 2.
        const i32 under = c->Bottom() + 1 - list->Top() + 2;
        // The lowest child counts, in whatever order they are linked: with the list's top at 100
        // and a lowest bottom at 115, the next line starts at 18. The first child sets the value
        // even when it is negative, as for lines lying above the list's top.
        below = any ? std::max(below, under) : under;
        any = true;
    }
    const i32 fontInt = font;
    ControlDesc d;
    d.id = static_cast<u16>(largest + 1);
    d.type = controlType;
    d.picType = PT_TEXT;
    d.x = 2 + x;
    d.y = y + below;
    d.width = list->Right() - list->Left();
    d.height = f ? f->cellHeight : 0;
    d.param = 0;
    d.vAlign = 2;
    d.loaded = &fontInt;
    d.colours = colours;
    d.stateMap = stateMap;
    d.label = text ? text : "";
    d.callback = callback;
    Control* line = d.CreateControl(0);
    // A refused line has no owner yet and is deleted here; an accepted one is marked as owned by
    // the list.
    if (!list->AddChild(line, 0)) {
        delete line;
        return nullptr;
    }
    line->ownedByParent = 1;
    return line;
}

i32 Wrap_Text(char* out, const char* text, i32 size, MemHandle font, i32 width) {
    if (out == nullptr || text == nullptr || size < 5 || text[0] == 0) return 0;
    const auto* src = reinterpret_cast<const u8*>(text);
    const i32 end = static_cast<i32>(strnlen(text, static_cast<size_t>(size)));
    // The spare bytes leave room for the closing line break and zero byte, which are added after
    // the loop may have filled the output up to limit.
    const i32 limit = size - 4;
    // Where each output byte came from, to copy a broken word again.
    std::vector<i32> from(static_cast<size_t>(size));
    i32 at = 0, o = 0, lines = 0, lineWidth = 0, lineBytes = 0;
    auto newLine = [&] {
        out[o++] = '\n';
        ++lines;
        lineWidth = lineBytes = 0;
    };
    while (at < end && o < limit) {
        const u8 c = src[at];
        if (c == '\r') {
            ++at;
            continue;
        }
        if (c == '\n') {
            from[static_cast<size_t>(o)] = at++;
            newLine();
            continue;
        }
        const bool dbcs = UI_Is_Lead_Byte(c);
        if (dbcs && (at + 1 >= end || src[at + 1] == 0)) break;
        // A lead byte before a line break has no character to make: it is
        // dropped, so that the lines split at the break hold whole ones.
        if (dbcs && (src[at + 1] == '\n' || src[at + 1] == '\r')) {
            ++at;
            continue;
        }
        const i32 bytes = dbcs ? 2 : 1;
        if (o + bytes > limit) break;
        const i32 w = Font_CharAdvance(font, dbcs ? c * 256u + src[at + 1] : c);
        if (lineWidth + w > width) {
            // Nothing fits on a line of its own: the wrap ends here.
            if (lineBytes == 0) break;
            if (!dbcs) {
                // Goes back to the last space on this line, so that the word after it is read
                // again. With room for five characters, "ab cdef" stops at the e with "ab cd"
                // written; o and at both return to 3, giving "ab " and then "cdef". A word with no
                // space before it on the line is cut where the width ends.
                i32 k = o - 1;
                for (i32 n = 0; n < lineBytes && k >= 0 && out[k] != '\n'; ++n, --k) {
                    if (out[k] != ' ') continue;
                    if (k + 1 < o) at = from[static_cast<size_t>(k + 1)];
                    o = k + 1;
                    break;
                }
            }
            newLine();
            continue;
        }
        for (i32 b = 0; b < bytes; ++b) {
            from[static_cast<size_t>(o)] = at;
            out[o++] = static_cast<char>(src[at++]);
        }
        lineWidth += w;
        lineBytes += bytes;
    }
    // Output that ends on a line break is already complete; otherwise the last line is closed and
    // counted here, even when it is empty.
    if (o > 0 && out[o - 1] == '\n') {
        out[o] = 0;
        return lines;
    }
    out[o++] = '\n';
    out[o] = 0;
    return lines + 1;
}

Control* List_AddWrappedText(Control* list, const char* text, MemHandle font, const u32* colours,
                             const u8* stateMap, ControlCallback callback, i32 margin,
                             i32 bufferSize) {
    if (list == nullptr || bufferSize < 5) return nullptr;
    if (text == nullptr || text[0] == 0) text = " ";
    std::vector<char> wrapped(static_cast<size_t>(bufferSize));
    const i32 width = list->Right() - list->Left() + 1 - margin;
    const i32 n = Wrap_Text(wrapped.data(), text, bufferSize, font, width);
    // A text of too many lines adds nothing at all, rather than its first part.
    if (n < 1 || n > WRAP_MAX_LINES) return nullptr;
    Control* last = nullptr;
    char* p = wrapped.data();
    while (*p) {
        char* eol = p + std::strcspn(p, "\r\n");
        const char stop = *eol;
        *eol = 0;
        last = List_AddTextLine(list, p, 0, 0, font, colours, stateMap, callback, CT_RADIO_BUTTON);
        if (stop == 0) break;
        p = eol + 1;
        if (stop == '\r' && *p == '\n') ++p;
    }
    return last;
}

void List_Scroll_To_End(Control* list) {
    // The list's value holds its scroll bar, or 0 for none. CODE_SCROLL_END carries the request,
    // with the event's point set on the bar.
    auto* bar = list ? reinterpret_cast<Control*>(list->value) : nullptr;
    if (bar == nullptr) return;
    InputEvent e;
    e.kind = IK_WHEEL;
    e.x = static_cast<i16>(bar->Left());
    e.y = static_cast<i16>(bar->Top());
    bar->HandleEvent(&e, CODE_SCROLL_END);
    bar->Invalidate();
}
