// The demo installation: what torv-mkdemo writes so that the programs run
// without the original data. Everything lies in one pack, DEMO.PAK, made
// with the data writers from the demo's own art; the same bytes every run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/demo/demo_art.h"

inline constexpr const char DEMO_PACK[] = "DEMO.PAK";
// The files inside the pack.
inline constexpr const char DEMO_PALETTE[] = "DEMO.CLM";   // the banner's palette
inline constexpr const char DEMO_UNIT[] = "UNIT.HMX";      // 5-5-5 colours, alias frames
inline constexpr const char DEMO_BANNER[] = "BANNER.HMX";  // paletted
inline constexpr const char DEMO_CURSOR[] = "CURSOR.HMX";  // 4-4-4 colours with opacity
inline constexpr const char DEMO_FONT[] = "DEMO.SYF";      // bitmap font with Hangul jamo
// The installed face the bitmap font is drawn from, and its cell height.
inline constexpr const char DEMO_FONT_FACE[] = "NanumGothic";
constexpr int DEMO_FONT_CELL = 16;
// The folder of saved games beside the pack, made empty.
inline constexpr const char DEMO_SAVE_FOLDER[] = "SAVE";

// The bytes of the palette, the soldier and the banner.
std::string Demo_Palette_Bytes();
std::string Demo_Unit_Bytes(DemoTunic tunic = DEMO_TUNIC);
std::string Demo_Banner_Bytes();

// The pack's files (name, bytes) in the order above, then the textured
// model of tools/demo/demo_model.h.
std::vector<std::pair<std::string, std::string>> Demo_Pack_Files();
// Writes DIR/DEMO.PAK and DIR/SAVE, making DIR when it is not there; false with the
// reason in *error.
bool Demo_Write_Installation(const std::string& dir, std::string* error);
