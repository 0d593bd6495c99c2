// The driver palette of paletted textured shapes.
#pragma once

struct Palette;

// Loads the palette's active colours into the driver. The software driver
// has no driver palette: its tiles carry their colours, so nothing is sent.
void Tex_Load_Driver_Palette(Palette* palette);
// Entries 250..254 (the tinted ones) only.
void Tex_Load_Driver_Tint_Range(Palette* palette);
// Whether paletted tiles must be uploaded again when the palette's active
// colours change (Direct3D and software): they hold converted colours, or
// the palette object they were made with.
bool Tex_Reuploads_Paletted();
// Whether paletted tiles are 8-bit driver textures holding the palette
// object they were made with (Direct3D with paletted textures): they take
// another object only by being made again.
bool Tex_Tiles_Hold_Palette();
