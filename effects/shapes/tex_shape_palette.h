// The driver palette of paletted textured shapes.
#pragma once

struct Palette;

// Loads the palette's active colours into the driver. The software driver
// has no driver palette: its tiles carry their colours, so nothing is sent.
void Tex_Load_Driver_Palette(Palette* palette);
// Entries 250..254 (the tinted ones) only.
void Tex_Load_Driver_Tint_Range(Palette* palette);
// Whether paletted tiles hold converted colours and must be uploaded again
// when the palette's active colours change (Direct3D and software).
bool Tex_Reuploads_Paletted();
