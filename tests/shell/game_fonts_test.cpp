// The text fonts by code page: pre-rendered sets for 949 and 866, the
// command line's face under 874, the default interface face otherwise.
#include "core/shell/game_fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/shell/command_line.h"

namespace {

TEST(GameFonts, TextFontsByCodePage) {
    char name[] = "torv", face[] = "Loma";
    char* argv[] = {name, face, nullptr};
    Parse_Command_Line(1, argv);  // no face argument
    const struct {
        i32 codePage;
        bool preRendered;
        std::string small;  // the system font's name, or the face
    } cases[] = {{949, true, "3dodum"},
                 {866, true, "3do_r"},
                 {874, false, "Tahoma"},
                 {437, false, "Sans"},
                 {1252, false, "Sans"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const TextFontChoice f = Text_Fonts_For(c.codePage);
        EXPECT_EQ(f.preRendered, c.preRendered);
        EXPECT_EQ(f.preRendered ? std::string(f.names[2]) : std::string(f.face), c.small);
    }
    EXPECT_STREQ(Text_Fonts_For(949).names[0], "3gullimb");
    EXPECT_STREQ(Text_Fonts_For(866).names[1], "3dob_r");
    // Under 874 the first argument names the face, whatever it is.
    Parse_Command_Line(2, argv);
    EXPECT_STREQ(Text_Fonts_For(874).face, "Loma");
    Parse_Command_Line(1, argv);
    EXPECT_STREQ(Text_Fonts_For(874).face, "Tahoma");
}

}  // namespace
