// The texts the lockstep and the machine drop show, and the message lines
// they were shown in.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "control/message/message_lines.h"
#include "control/text/text_tables.h"

namespace lockstep_test {

// Sorted by id: the table is searched by halves.
inline void Set_Lockstep_Texts() {
    const std::pair<i32, const char*> rows[] = {
        {4918, "was voted out"}, {4919, "left the game"},    {4920, "was defeated"},
        {28017, "delay 0"},      {28018, "delay 60"},        {28019, "delay 120"},
        {28020, "delay 180"},    {28021, "delay 255"},       {28072, "Paused"},
        {28074, "Resumed"},      {28215, "Connection lost"}, {28216, "Waiting"}};
    ErrorMsgCount = 0;
    for (const auto& [id, text] : rows) {
        errorMsgList[ErrorMsgCount].id = id;
        std::snprintf(errorMsgList[ErrorMsgCount].text, sizeof errorMsgList[0].text, "%s", text);
        ++ErrorMsgCount;
    }
}

inline std::vector<std::string> Shown_Lines() {
    std::vector<std::string> out;
    for (const MessageLine& line : Message_Lines.lines)
        if (line.inUse) out.push_back(line.text);
    return out;
}

}  // namespace lockstep_test
