// Sound in a headless battle: started when the installation has the effect
// packs and the music archive, heard by no one (the null device) unless a
// window's audio is there. Sound is no game state: it draws nothing from
// the game's generators and the digest does not cover it.
#pragma once

// Whether sound started.
bool Sim_Sound_Start();
void Sim_Sound_Stop();
