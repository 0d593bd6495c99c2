/*
 * Chooses and plays the campaign movies and loads the mission texts. The movie functions map a
 * campaign and mission pair to a file name and give 1 when the pair has none, so callers may pass
 * any pair without checking it. The text functions check the pair's range before building a file
 * name from it, and loaded text lives in one static buffer.
 */
#include "screens/campaign/campaign_movies.h"

#include <cstdio>

#include "audio/movie/play_movie.h"
#include "core/shell/startup.h"
#include "engine/files/file_layer.h"
#include "screens/campaign/campaign_state.h"

namespace {

constexpr i32 CAMPAIGN_ENDING_MISSION = 4;

char Mission_Text_Buffer[MISSION_TEXT_BYTES];

// Centred, played once.
i32 Play_Campaign_Movie(const char* name) {
    return Play_Movie(name, -1, -1, 0);
}

const char* Campaign_Ending_Movie(i32 campaign, i32 mission) {
    if (mission != CAMPAIGN_ENDING_MISSION) return nullptr;
    switch (campaign) {
        case 1:
            return MOVIE_CAMPAIGN_1_END;
        case 3:
            return MOVIE_CAMPAIGN_3_END;
        case 5:
            return MOVIE_CAMPAIGN_5_END;
        default:
            return nullptr;
    }
}

// "MC%02d%02d.TXT"; the pair is in range, so the name always fits.
void Mission_Text_Name(i32 campaign, i32 mission, char (&name)[16]) {
    // Campaign 3, mission 4 gives MC0304.TXT, 10 characters and a zero in the 16 bytes.
    std::snprintf(name, sizeof name, "MC%02d%02d.TXT", campaign, mission);
}

bool Mission_Text_Pair_Valid(i32 campaign, i32 mission) {
    return campaign >= 0 && campaign < CAMPAIGN_COUNT && mission >= 0 && mission < CAMPAIGN_STAGES;
}

}  // namespace

i32 PlayIntroMovie(i32 campaign, i32 mission) {
    if (campaign != 0 || mission != 0) return 1;
    return Play_Campaign_Movie(MOVIE_CAMPAIGN_OPENING);
}

i32 PlayCampaignEndMovie(i32 campaign, i32 mission) {
    const char* name = Campaign_Ending_Movie(campaign, mission);
    // The 1 for a pair without a movie keeps it apart from MOVIE_NOT_FOUND, on which
    // Continue_Campaign may open the retry prompt.
    return name ? Play_Campaign_Movie(name) : 1;
}

i32 PlayCreditsMovie() {
    Play_Campaign_Movie(MOVIE_CREDITS);
    return 1;
}

i32 PlayAllEarnedMovies() {
    Play_Campaign_Movie(Get_Intro_Movie_Name());
    for (i32 c = 0; c < CAMPAIGN_COUNT; ++c) {
        const i32 reached = Campaign_Progress(c);
        // The mission reached is included: progress 2 covers missions 0, 1 and 2. Negative
        // progress covers none, and the stage count caps a larger value.
        for (i32 m = 0; m < CAMPAIGN_STAGES && m <= reached; ++m) {
            PlayIntroMovie(c, m);
            PlayCampaignEndMovie(c, m);
        }
    }
    return 1;
}

i32 MissionTextExists(i32 campaign, i32 mission) {
    if (!Mission_Text_Pair_Valid(campaign, mission)) return 0;
    char name[16];
    Mission_Text_Name(campaign, mission, name);
    return File_Exist(name, nullptr) ? 1 : 0;
}

const char* LoadMissionText(i32 campaign, i32 mission) {
    if (!Mission_Text_Pair_Valid(campaign, mission)) return nullptr;
    char name[16];
    Mission_Text_Name(campaign, mission, name);
    if (!File_Exist(name, nullptr)) return nullptr;
    const FileHandle file = Open_File(name, nullptr);
    if (file == -1) return nullptr;
    i32 length = File_Length(file);
    if (length < 0) length = 0;
    // Leaves room for the terminating zero: a file of 10240 bytes or more is cut to 10239.
    if (static_cast<std::size_t>(length) >= MISSION_TEXT_BYTES)
        length = static_cast<i32>(MISSION_TEXT_BYTES - 1);
    const i32 read = Read_File(file, Mission_Text_Buffer, static_cast<u32>(length));
    // Closed before the result is tested, so a failed read does not leave the file open.
    Close_File(file);
    if (!read) return nullptr;
    Mission_Text_Buffer[length] = 0;
    return Mission_Text_Buffer;
}
