// The control classes: a rectangle on the screen drawn by one picture, with
// a state, a label and an event callback; the clickable buttons; the
// container with its child list; the text-entry field.
#pragma once

#include <cstdint>

#include "core/shell/game_state.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Picture;
class Container;
class EditBox;

constexpr i32 MAX_CHILDREN = 1024;

// The shell's Panel is the seam through which its loops drive the open board:
// its state byte is the control's state, its step an idle event.
class Control : public Panel {
  public:
    Control();
    // The destructor deletes the picture and the live table is keyed by address, so a copy would
    // free the picture twice and miss its registration.
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    // CreateControl deletes through a Control pointer, which needs a virtual destructor to free
    // what derived classes own, such as the edit box.
    ~Control() override;
    void Step() override;

    virtual i32 Init(i32 tag, const ControlDesc* desc);
    virtual i32 HitTest(u32 point);
    virtual i32 HandleEvent(const InputEvent* event, i32 code);
    // An override must also move what the class holds besides the picture, because MoveTo relies
    // on this call for the actual move.
    virtual void OffsetBy(u32 delta);
    virtual void MoveTo(u32 point);
    virtual void Resize(i32 dw, i32 dh);
    virtual void Unused8(i32, i32) {}
    virtual i32 SetFrame(i32 frame);
    // SetFrame, NextFrame and PrevFrame come here for their refresh, so an override changes what
    // they mark as well.
    i32 Invalidate() override;
    virtual i32 SetFrameClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1);
    virtual i32 InvalidateClipped(i32 x0, i32 y0, i32 x1, i32 y1);
    virtual i32 NextFrame();
    virtual i32 PrevFrame();
    virtual i32 Refresh();
    virtual i32 Draw();
    virtual i32 DrawClipped(i32 x0, i32 y0, i32 x1, i32 y1);
    virtual i32 RepaintRect(i32 x0, i32 y0, i32 x1, i32 y1);
    virtual i32 RepaintBehind();
    // The scrolling defaults do nothing and report 1; Container overrides them.
    virtual i32 ScrollUp() { return 1; }
    virtual i32 ScrollDown() { return 1; }
    virtual i32 ScrollLeft(i32) { return 1; }
    virtual i32 ScrollRight(i32) { return 1; }
    virtual i32 WrapToLeft() { return 1; }
    virtual i32 WrapToRight() { return 1; }
    // A control without children answers these calls with 0, null or -1, so a tree can be searched
    // through Control pointers without asking for the type first.
    virtual i32 ChildCount() { return 0; }
    virtual Control* FirstChild() { return nullptr; }
    virtual i32 CreateChild(i32, const ControlDesc*) { return 0; }
    virtual i32 AddChild(Control*, u8) { return 0; }
    virtual i32 RemoveChild(Control*) { return 0; }
    virtual i32 IndexOfChild(Control*) { return -1; }
    virtual Control* FindChildByTag(i32, i32, i32, u8) { return nullptr; }
    virtual Control* FindChildByType(i32, u8, u8) { return nullptr; }
    virtual Control* FindChildById(u16) { return nullptr; }
    virtual void SetLabel(const char*) {}

    // When the state changes: store it and tell the callback (null event).
    void SetState(u8 newState, i32 code);
    void SetNumberText(i32 n);
    Control* GetRoot();
    i32 Left() const;
    i32 Top() const;
    i32 Right() const;
    i32 Bottom() const;
    u32 TopLeft() const { return topLeft; }
    u32 BottomRight() const { return bottomRight; }
    // Passing this test also proves that a picture exists, which is why the drawing and refresh
    // methods use the pointer right after it with no check of their own.
    bool IsShown() const { return shown && picture; }
    u8 PictureType() const;
    // The picture's frame count (0 without picture).
    i32 Frames() const;

    u16 id = 0;
    u8 type = CT_CONTROL;
    // Packed screen corners, both inclusive, kept in step with the picture's position and size.
    u32 topLeft = 0, bottomRight = 0;
    u8 shown = 0;
    // SetFrame stores this unchecked, while NextFrame and PrevFrame refuse a step past either end.
    i32 frame = 0;
    i32 frameStep = 1;
    // Made by Init from the descriptor and deleted with the control; null before that.
    Picture* picture = nullptr;
    // Null at the root. Repainting behind a transparent control climbs these links.
    Container* parent = nullptr;
    Control* link = nullptr;
    std::intptr_t linkId = 0;
    Control* next = nullptr;
    ControlCallback callback = nullptr;
    std::intptr_t value = 0;
    u8 ownedByParent = 0;
    i32 result = 0;
    u16 balloonParam = 0;
    u16 labelLength = 0;
    // One byte longer than MAX_LABEL for the terminator. It stays empty for text pictures, whose
    // text Init does not copy here.
    char label[MAX_LABEL + 1] = {};
    u8 balloonFlags = 0;
    // Nonzero makes Draw repaint the parents under this control first.
    u8 transparent = 0;
    u8 tag = 0;
};

// A button whose look follows a state index, which stateMap turns into a frame number. It does not
// override HandleEvent, so a plain one answers events as a Control does.
class StateButton : public Control {
  public:
    ~StateButton() override;
    i32 Init(i32 tag, const ControlDesc* desc) override;
    // SetFrame with the map entry of the state index.
    void UpdateFrame();
    // Must stay from 0 to 8, because it indexes the 9 entries of stateMap.
    i8 stateIndex = 0;
    u8 stateMap[STATE_MAP_SIZE] = {};
    u8 hover = 0;
    u32 lastPress = 0;
};

class PushButton : public StateButton {
  public:
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 HandleEvent(const InputEvent* event, i32 code) override;
};

// Differs from PushButton in its setup alone; events go through the inherited handler.
class DualPushButton : public PushButton {
  public:
    i32 Init(i32 tag, const ControlDesc* desc) override;
};

class RadioButton : public StateButton {
  public:
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 HandleEvent(const InputEvent* event, i32 code) override;
};

class CheckButton : public StateButton {
  public:
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 HandleEvent(const InputEvent* event, i32 code) override;
};

// Reaches its children through firstChild. RepaintRect is inherited, so a transparent child that
// asks for its background gets the container's picture and those of the parents above, not its
// siblings.
class Container : public Control {
  public:
    ~Container() override;
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 HandleEvent(const InputEvent* event, i32 code) override;
    void OffsetBy(u32 delta) override;
    i32 Invalidate() override;
    i32 InvalidateClipped(i32 x0, i32 y0, i32 x1, i32 y1) override;
    i32 Refresh() override;
    i32 Draw() override;
    i32 DrawClipped(i32 x0, i32 y0, i32 x1, i32 y1) override;
    i32 ScrollUp() override;
    i32 ScrollDown() override;
    i32 ScrollLeft(i32 wrap) override;
    i32 ScrollRight(i32 wrap) override;
    i32 WrapToLeft() override;
    i32 WrapToRight() override;
    i32 ChildCount() override { return childCount; }
    Control* FirstChild() override { return firstChild; }
    i32 CreateChild(i32 tag, const ControlDesc* desc) override;
    i32 AddChild(Control* control, u8 tag) override;
    i32 RemoveChild(Control* control) override;
    i32 IndexOfChild(Control* control) override;
    Control* FindChildByTag(i32, i32, i32, u8 tag) override;
    Control* FindChildByType(i32 n, u8 controlType, u8 pictureType) override;
    Control* FindChildById(u16 childId) override;
    void SetLabel(const char* text) override;

    // Moves every child by the delta.
    void MoveChildren(i32 dx, i32 dy);

    Control* firstChild = nullptr;
    i32 childCount = 0;
    i32 scrollStep = 0;
    u8 handled = 0;
};

// Size of the ring in CheckFlood, and so the number of lines that must fall within its longer
// window to count as flooding.
constexpr i32 FLOOD_LINES = 6;

// A text control that becomes a typing field once it has an edit box. Drawing and refreshing then
// use the box, and without one they use the picture.
class EditControl : public Control {
  public:
    ~EditControl() override;
    i32 Init(i32 tag, const ControlDesc* desc) override;
    void OffsetBy(u32 delta) override;
    i32 Invalidate() override;
    i32 InvalidateClipped(i32 x0, i32 y0, i32 x1, i32 y1) override;
    i32 Draw() override;
    i32 DrawClipped(i32 x0, i32 y0, i32 x1, i32 y1) override;
    // 1 when a line sent at now is flooding.
    i32 CheckFlood(u32 now);

    EditBox* editBox = nullptr;
    u32 lastLineTime = 0;
    // A ring of send times: floodStart is the oldest entry and floodCount the number in use, from
    // 0 to 6.
    u32 floodTimes[FLOOD_LINES] = {};
    i32 floodStart = 0;
    i32 floodCount = 0;
    u8 warnings = 0;
};

// Whether a key event matches one of the picture's hot keys.
bool Hot_Key_Matches(const Picture* picture, const InputEvent* event);
