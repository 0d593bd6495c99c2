// The demo's movies, each its own animation with a tone, at 15 frames a
// second: the intro "CINE.BIK" (five seconds, 320 x 240), the opening of
// the first campaign "M00S0.BIK" (two seconds: the campaign's run plays it
// every time) and the credits "MCredit.BIK" (three seconds), both 160 x 120.
// No two have the same length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char DEMO_INTRO_MOVIE[] = "CINE.BIK";
constexpr const char DEMO_CAMPAIGN_OPENING_MOVIE[] = "M00S0.BIK";
constexpr const char DEMO_CREDITS_MOVIE[] = "MCredit.BIK";

constexpr int DEMO_MOVIE_RATE = 15;

struct DemoMovie {
    const char* name;
    int width, height, seconds, toneHertz;
    std::uint32_t (*picture)(int frame, int x, int y);
};
const std::vector<DemoMovie>& Demo_Movies();

// Writes the movies into the installation folder; true when written, and
// true without files when this build cannot write movies (the game then
// finds none).
bool Write_Demo_Movies(const std::string& dir, std::string* error);
