#include "screens/campaign/campaign_movies.h"

i32 PlayIntroMovie(i32, i32) {
    return 1;
}

i32 PlayCampaignEndMovie(i32, i32) {
    return 1;
}

i32 PlayCreditsMovie() {
    return 1;
}

i32 PlayAllEarnedMovies() {
    return 1;
}

i32 MissionTextExists(i32, i32) {
    return 0;
}

const char* LoadMissionText(i32, i32) {
    return nullptr;
}
