// The demo's mouse: the real mouse device over the whole screen with one
// custom cursor, the demo's arrow drawn from the cursor sprite set, and the
// frame presenter that puts the cursor into page 1 only while what changed
// is copied to the screen, so that the cursor never stays behind. Under
// Direct3D the picture under the cursor is kept in a DirectDraw surface.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/input/mouse.h"
#include "engine/sprites/hmx.h"
#include "platform/ddraw.h"
#include "tools/demo/demo_scene.h"

// Creates the mouse over the screen with the arrow of `cursorSet` (which
// must outlive the mouse) as cursor 1, drawn on page 1. False when the
// mouse device could not be created.
bool Demo_Mouse_Start(HMXSprite* cursorSet, HWND window);
// Hides the cursor and destroys the mouse.
void Demo_Mouse_Stop();

class DemoPresenter {
  public:
    // The size of the largest cursor.
    DemoPresenter(i32 cursorWidth, i32 cursorHeight);
    ~DemoPresenter();
    DemoPresenter(const DemoPresenter&) = delete;
    DemoPresenter& operator=(const DemoPresenter&) = delete;
    // The next present copies the whole page (after a restore, at start).
    void Invalidate() { whole_ = true; }
    // Draws the cursor into page 1, copies to page 0 the cursor's old and
    // new places when it moved or changed and the boxes that changed (or the
    // whole page when invalidated), then takes the cursor out of page 1.
    void Present(std::initializer_list<DemoBox> changed);

  private:
    void Copy(const DemoBox& box);

    std::vector<u16> buffer_;
    IDirectDrawSurface4* surface_ = nullptr;
    CursorSaveRecord save_{};
    DemoBox last_{0, 0, -1, -1};
    i32 lastFrame_ = -1;
    bool whole_ = true;
};
