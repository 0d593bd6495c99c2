#include "tools/demo/demo_net_texts.h"

const std::vector<DemoText>& Demo_Net_Texts() {
    static const std::vector<DemoText> texts = {
        // After a player's name: why the machine left the battle.
        {4918, "was dropped from the game"},
        {4919, "has left the game"},
        // The network delay of each latency level, when it changes.
        {28017, "Network delay: shortest"},
        {28018, "Network delay: short"},
        {28019, "Network delay: medium"},
        {28020, "Network delay: long"},
        {28021, "Network delay: longest"},
        {28072, "The game is paused"},
        {28074, "The game goes on"},
        // Shown between stars when a machine falls silent.
        {28215, "Connection lost"},
        {28216, "Waiting for the other players"},
    };
    return texts;
}
