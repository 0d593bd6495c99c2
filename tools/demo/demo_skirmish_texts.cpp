/*
 * Holds the skirmish screens' messages as one table of number and English text, built on the first
 * call and shared by const reference after that. All_Messages in demo_texts.cpp merges it with the
 * other lists, where a number also listed in MESSAGES takes its text from there.
 */
#include "tools/demo/demo_skirmish_texts.h"

const std::vector<DemoText>& Demo_Skirmish_Texts() {
    // Rows with %d are printf-style formats: 4252 has a place for one number and 4253 for two, so
    // a changed text must keep the same places in the same order.
    static const std::vector<DemoText> texts = {
        {4001, "OK"},
        {4121, "Unknown"},
        {4131, "Game speed"},
        {4201, "Colour"},
        {4202, "Player"},
        {4205, "Ready"},
        {4206, "Faction"},
        {4207, "Team"},
        // The nations' names, as the faction table gives them.
        {4210, "MAGIC1"},
        {4211, "MAGIC2"},
        {4212, "TECH1"},
        {4213, "TECH2"},
        {4214, "POWER1"},
        {4215, "POWER2"},
        {4225, "Game type"},
        {4226, "NORMAL"},
        {4227, "HERO WARS"},
        {4228, "SHARE"},
        {4229, "MAP SETTING"},
        {4231, "Team A"},
        {4232, "Team B"},
        {4233, "Team C"},
        {4234, "Team D"},
        {4235, "Team E"},
        {4236, "Team F"},
        {4237, "Team G"},
        {4238, "Team H"},
        {4245, "Game clock"},
        {4251, "Players"},
        // A map's header in a map list with an information box: its player
        // count, size and world.
        {4252, "Players: %d"},
        {4253, "Size: %d x %d"},
        {4255, "World: wasteland"},
        {4256, "World: grassland"},
        {4257, "World: snowfield"},
        {4880, "Leave the game?"},
        {4927, "Victory!"},
        {4928, "Defeat"},
        {4929, "No opponent is left"},
        {28091, "Defeat every enemy to win."},
        {28132, "You were ruled out of the game"},
        {28136, "The game is over"},
        {28207, "Map file not valid"},
        {28217, "Victory: the others were dropped"},
    };
    return texts;
}
