// The demo's movies, each its own animation with a tone, at 15 frames a
// second: the intro "CINE.BIK" (five seconds, 320 x 240), the opening of
// the first campaign "M00S0.BIK" and the credits "MCredit.BIK" (two
// seconds each, 160 x 120: the campaign's run plays the opening every time).
#pragma once

#include <string>

constexpr const char DEMO_INTRO_MOVIE[] = "CINE.BIK";
constexpr const char DEMO_CAMPAIGN_OPENING_MOVIE[] = "M00S0.BIK";
constexpr const char DEMO_CREDITS_MOVIE[] = "MCredit.BIK";

// Writes the movies into the installation folder; true when written, and
// true without files when this build cannot write movies (the game then
// finds none).
bool Write_Demo_Movies(const std::string& dir, std::string* error);
