// The sound system: the output, the effects and their play calls.
#pragma once

#include "platform/sound.h"

class K2Object;
class ObjectDef;

i32 Sound_Init();
i32 Sound_Shutdown();
i32 SoundFX_Init();
i32 SoundFX_Shutdown();
i32 PlaySound(i32 id);
// position: a packed map point (x low, y high, pixels).
i32 PlaySoundAt(i32 id, u32 position, i16 height);
i32 PlayUnitSound(i32 id, K2Object* object);
i32 SetSoundVolume(i32 v);
i32 SetSoundProvider(i32 choice);
HDIGDRIVER Sound_GetDigitalDriver();
i32 GetHitSound(i32 material, i32 hitKind);
i32 GetProduceStartSound(K2Object* object);
i32 GetProduceDoneSound(K2Object* object);
i32 LoadSoundList();

// The relative place of a point to the view centre (dx right, dy up), or 0
// when a sound there is not heard.
i32 Sound_Placement(u32 position, i32* dx, i32* dy);
