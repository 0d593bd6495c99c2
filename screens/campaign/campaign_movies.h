// The campaign movies (the opening of the first mission, the endings of
// campaigns 1, 3 and 5, the credits) and the mission texts "MC%02d%02d.TXT"
// that the objectives page shows.
#pragma once

#include <cstddef>

#include "platform/types.h"

constexpr char MOVIE_CAMPAIGN_OPENING[] = "M00S0.BIK";
constexpr char MOVIE_CAMPAIGN_1_END[] = "M14E.bik";
constexpr char MOVIE_CAMPAIGN_3_END[] = "M34E.bik";
constexpr char MOVIE_CAMPAIGN_5_END[] = "M54E0.BIK";
constexpr char MOVIE_CREDITS[] = "MCredit.BIK";

// The mission text buffer: at most MISSION_TEXT_BYTES - 1 bytes of text and
// a terminating zero.
constexpr std::size_t MISSION_TEXT_BYTES = 10240;

// Play_Movie's result for a movie file that cannot be found.
constexpr i32 MOVIE_NOT_FOUND = -1;

// Campaign 0, mission 0 has an opening movie: Play_Movie's result (1
// played, -1 not found, 0 out of memory). Every other mission: 1.
i32 PlayIntroMovie(i32 campaign, i32 mission);
// Mission 4 of campaigns 1, 3 and 5 has an ending movie: Play_Movie's
// result. Every other mission: 1.
i32 PlayCampaignEndMovie(i32 campaign, i32 mission);
// Always 1.
i32 PlayCreditsMovie();
// The introduction, then the opening and ending movies of every mission
// the profile's progress reaches, by campaign and mission. Always 1.
i32 PlayAllEarnedMovies();

// 1 when the mission's text file is in a pack or on disk.
i32 MissionTextExists(i32 campaign, i32 mission);
// The mission's text in the one static buffer (overwritten by the next
// load), or null when the pair is out of range or the file is missing or
// cannot be read.
const char* LoadMissionText(i32 campaign, i32 mission);
