#include "tools/demo/demo_front_end_texts.h"

const std::vector<DemoText>& Demo_Front_End_Texts() {
    static const std::vector<DemoText> texts = {
        {4022, "Back to the battle"},
        {4026, "Back to the main menu"},
        // The options screen: renderer, 3D sound providers (4121 is the
        // provider list's first line, "Unknown"), resolution; the font
        // chooser's help.
        {4110, "Renderer"},
        {4111, "Direct3D"},
        {4112, "Glide"},
        {4113, "Software"},
        {4120, "3D sound"},
        {4122, "Dolby"},
        {4123, "EAX"},
        {4124, "A3D"},
        {4125, "DirectSound 3D"},
        {4126, "2D sound"},
        {4135, "Resolution"},
        {4153, "Choose the menu font"},
        // The load and save screens.
        {4401, "Load the chosen game"},
        {4404, "Choose a game to load"},
        {4408, "Save under this name"},
        {4410, "Name the game to save"},
        {28092, "The game could not be saved"},
        {28151, "That is no saved game of torv"},
        {28152, "The saved game cannot be loaded"},
        // The briefing's heading and the movie retry prompts.
        {28153, "Briefing"},
        {28240, "The movie was not found. Again?"},
        {28241, "Campaign A-B movie not found"},
        {28242, "Campaign C-D movie not found"},
        {28243, "Campaign E-F movie not found"},
    };
    return texts;
}
