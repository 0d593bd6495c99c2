// What start-up, the outer and frame loops and shutdown call of the
// subsystems above the shell. Each library points its hooks at its own
// operations at start-up. An empty hook does nothing and reports success.
#pragma once

#include "platform/types.h"

// One argument (a loading flag, a mode, a progress value; 0 where none) and
// 1 for success, 0 for failure.
using ShellHookFn = i32 (*)(i32 arg);

// clang-format off
#define TORV_SHELL_HOOKS(X)                                                                    \
    /* start-up and shutdown */                                                                \
    X(LoadScreen_Create) X(LoadScreen_Show) X(LoadScreen_Stop) X(LoadScreen_Destroy)           \
    X(Draw_Progress) X(Sound_Init) X(Sound_Shutdown) X(Options_InitDeviceFlags)                \
    X(Play_Intro_Movie) X(RegisterKeyBindings) X(InitGameMouse) X(CloseGameMouse)              \
    X(FreeMouseBuffer) X(AllocMouseBuffer) X(Load_User_Profile) X(Save_User_Profile)           \
    X(Music_Stop) X(Free_Menu_Images) X(CreateSceneLights) X(DeleteSceneLights)                \
    X(StartSFXTable) X(FreeSFXTable) X(InitButtonTextLengths) X(SetGlobalResourceData)         \
    X(Panel_LoadResources) X(Panel_FreeResources) X(Create_Shell_Locks) X(Delete_Shell_Locks)  \
    X(TcpLink_InitLocks) X(TcpLink_DeleteLocks) X(Fog_LoadShape) X(Fog_FreeShape)              \
    X(MiniMap_LoadIndicator) X(MiniMap_FreeIndicator) X(Create_Batches) X(Free_Batches)        \
    X(Load_Message_Labels) X(Free_All_Motions) X(FreeTileTable) X(Motion3D_Free_All)           \
    /* ResetGame */                                                                            \
    X(NetReset) X(TeamSlots_Reset) X(ResetSFXTable) X(GmAIManager_Init) X(ResetMessageLines)   \
    X(ResetRefreshRegions) X(ResetUnitControl) X(CmdGroup_ResetTables)                         \
    X(PendingCmdList_Reset) X(DeAttack_Reset) X(DeStealth_Reset) X(GroupAI_Reset)              \
    X(TeamAI_ResetTable) X(SDI_Reset) X(Reset_Motion_Globals) X(DragSelect_Reset)              \
    X(Triggers_Reset) X(Countdown_Reset) X(PathMap_Reset) X(CommandQueue_Start)                \
    X(ClearConstructionList) X(ResetInformGuard) X(AI_ResetAllianceCount)                      \
    /* EndGame */                                                                              \
    X(Close_Network_Session) X(NetTransport_Close) X(DeStealth_FreeAll) X(DeAttack_FreeAll)    \
    X(SDI_FreeAll) X(Map_Free) X(MiniMap_Delete) X(CommandQueue_Disable) X(Fog_Free)           \
    X(PathTracer_Destroy) X(FlushSFXTable) X(Countdown_Free) X(Triggers_Free)                  \
    X(GmAIManager_Free) X(Free_Motion_Scratch) X(GroupAI_Free) X(DragSelect_Abort)             \
    X(DragSelect_Clear) X(PathMap_Destroy)                                                     \
    /* the battle */                                                                           \
    X(StartGame_Teams) X(PlaceMapUnits) X(AI_Init) X(Load_Battle_Panel)                        \
    X(StartGameMouseTask) X(StopGameMouseTask) X(Options_SetGameSpeed)                         \
    X(NetResetAllowedFrame) X(StartCombatTimers) X(Lock_Motion_Loading) X(Battle_Music)        \
    X(StartAllUnitSetNextCut) X(StopAllUnitSetNextCut) X(StartBreathProcess)                   \
    X(StopBreathProcess) X(StartTeamScanTask) X(StopTeamScanTask) X(SetScreenLimits)           \
    X(ResetLights) X(Marker_ClearList) X(Marker_RelinkAfterLoad) X(AI_StartNewGame)            \
    X(RepaintFrame) X(Mark_Whole_Screen) X(Screen_Layout_Changed) X(NetSendLoadProgress)      \
    X(Wait_All_Loaded) X(Close_Start_Transport) X(Machines_Start)                              \
    X(AnnounceHeroItems) X(Clear_Net_Started) X(RunUserCommands) X(Map_ProcessScroll)          \
    X(Save_Campaign_Progress) X(Battle_Tick_Done)                                             \
    /* screens */                                                                              \
    X(Game_Over_Request) X(OnHeroDuelRequest) X(PanelManagerStartPanel)                        \
    X(PanelManagerEndPanel) X(Update_Menu_Screen) X(Refresh_Pending) X(Play_Sound)            \
    X(Blink_Caret) X(Menu_Music_Start) X(Reset_Game_Menu_State) X(Clear_Ignore_List)
// clang-format on

struct ShellHooks {
// Turns each entry of the list into a pointer field that starts out null: X(Sound_Init) becomes
// ShellHookFn Sound_Init = nullptr.
#define TORV_SHELL_HOOK_FIELD(name) ShellHookFn name = nullptr;
    // The list is the single source of the names. A name added there becomes a field here and a
    // row of Shell_Hook_Table, in list order, with no other edit.
    TORV_SHELL_HOOKS(TORV_SHELL_HOOK_FIELD)
#undef TORV_SHELL_HOOK_FIELD
};
// The nulls are constant initialisers, so this object is ready before any dynamic initialiser
// runs. A library can therefore set its hooks that early without having them wiped later.
extern ShellHooks Shell_Hooks;

// Gives 1 for a null pointer, so a caller that checks the result treats an absent subsystem as one
// that started: with InitGameMouse unset, Init_Game_Resources carries on as if the mouse were
// there. A set hook's own result is passed on unchanged, so test it against zero rather than
// against 1.
inline i32 Run_Hook(ShellHookFn hook, i32 arg = 0) {
    return hook ? hook(arg) : 1;
}

// Every hook by name, in declaration order (tests fill them all).
struct ShellHookEntry {
    // The spelling of the list entry itself, made by the # operator, so renaming a hook in the
    // list renames it here too.
    const char* name;
    // A pointer to member, not the hook's value. The reader supplies the object, as in
    // Shell_Hooks.*entry.member, so the table can stay constant while the hooks it leads to are
    // changed.
    ShellHookFn ShellHooks::*member;
};
// The length is left out because it is known where the table is defined. sizeof cannot be used on
// this declaration, so loops have to run up to Shell_Hook_Count.
extern const ShellHookEntry Shell_Hook_Table[];
// A const object at namespace scope is private to its source file unless it was first declared
// extern. The file that defines the table and this count must therefore include this header.
extern const int Shell_Hook_Count;
