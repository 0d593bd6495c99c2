// Movies in a modal loop of their own: the intro, the campaign movies and
// the credits. The loop owns the message pump while it runs.
#pragma once

#include <string>

#include "platform/types.h"

class MoviePlayer;

// What the movie loop needs of the layers above: the game cursor and the
// user profile. Left empty, there is no cursor to hide and no profile.
struct MovieHooks {
    i32 (*hideGameMouse)() = nullptr;
    i32 (*showGameMouse)() = nullptr;
    // The profile's intro-seen flag; -1 while there is no profile.
    i32 (*introSeen)() = nullptr;
    // Told of every movie asked for, with what Play_Movie gives back: the
    // log of the movies a run played.
    void (*moviePlayed)(const char* name, i32 result) = nullptr;
};
extern MovieHooks Movie_Hooks;

// The player of the movie that plays now, or null.
extern MoviePlayer* Active_Movie;

// The registry value that names the media root, the second place movies
// are looked for (under its folder "MOVIE\").
constexpr const char MOVIE_MEDIA_ROOT_VALUE[] = "MediaRoot";
// The media root path from the settings; empty when none is set.
std::string Movie_Media_Root();

// Plays the movie to its end or until the player stops it: 1 when played,
// -1 when it was not found (or cannot be played), 0 when the player cannot
// be made.
i32 Play_Movie(const char* name, i32 x, i32 y, i32 keepLooping);
// The intro movie, when the user profile exists and has not seen it.
i32 Play_Intro_Movie();
// Hands the sound library's digital driver to the movie library (after
// Sound_Init), or takes it back (before Sound_Shutdown).
void Movie_Sound_Handover();
void Movie_Sound_Takeback();
