#include "ai/install/sound_game_hooks.h"

#include "ai/trigger/trigger.h"
#include "audio/install/audio_hooks.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_hooks.h"
#include "audio/sound/sound_system.h"
#include "audio/sound/unit_voices.h"
#include "control/command/user_cmd_hooks.h"
#include "control/message/message_lines.h"
#include "control/panel/panel_hooks.h"
#include "control/select/unit_control_hooks.h"
#include "core/object/k2object.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/fog/fog.h"
#include "world/map/impact_hooks.h"
#include "world/map/map.h"

void Install_Sound_Game_Hooks() {
    Install_Audio_Hooks();
    Sound_Hooks.pointOnMap = IsPointInMap;
    Sound_Hooks.pointSeen = Fog_IsVisible;
    Sound_Hooks.viewCentreCell = [](i32* cx, i32* cy) {
        if (!CurrentMap) return;
        const u32 a = static_cast<u32>(CurrentMap->viewTopLeftCell);
        const u32 b = CurrentMap->viewBottomRightCell;
        *cx = (Packed_X(a) + Packed_X(b)) / 2;
        *cy = (Packed_Y(a) + Packed_Y(b)) / 2;
    };
    Unit_Place_Hooks.playUnitSound = [](i32 sound, K2Object* unit) { PlayUnitSound(sound, unit); };
    Unit_Hit_Hooks.playSound = [](i32 sound) { PlaySound(sound); };
    Unit_Hit_Hooks.getHitSound = GetHitSound;
    Impact_Hooks.playDeathSound = [](K2Object* unit) { PlayUnitSound(Death_Sound(unit), unit); };
    Unit_Control_Hooks.playSound = [](i32 id) { PlaySound(id); };
    Message_Line_Sound = [](i32 id) { PlaySound(id); };
    Trigger_Hooks.playSound = PlaySound;
    Unit_Control_Hooks.orderSound = [](K2Object* unit) {
        return unit ? PickOrderSound(unit->GetDefinition()) : 0;
    };
    Panel_Hooks.selectSound = [](K2Object* unit) {
        return unit ? PickSelectSound(unit->GetDefinition()) : 0;
    };
    UserCmdHooks& u = User_Cmd_Hooks;
    u.soundAvailable = [] { return Sound_On; };
    u.musicOn = [] { return Music_Switch; };
    u.setMusic = Audio_Set_Music_Switch;
    u.effectsOn = [] { return Sound_Effects_Switch; };
    u.setEffects = Audio_Set_Effects_Switch;
    u.reloadSoundList = [] {
        if (Sound_On && Effects_On) LoadSoundList();
    };
}
