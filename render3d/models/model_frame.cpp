// The frame hierarchy of a model: creation, destruction, search and the
// operations over a frame, its subtree and its following siblings. Sibling
// chains are walked in loops; only the depth of the hierarchy recurses.
#include <strings.h>

#include <cstring>
#include <new>

#include "engine/memory/heap.h"
#include "engine/textures/texture.h"
#include "render3d/models/model.h"

Texture* TextureOverride = nullptr;

ModelFrame::ModelFrame() {
    Matrix34_Identity(&rest);
    Matrix34_Identity(&current);
}

ModelFrame* ModelFrame_Create() {
    void* block = New_Mem(sizeof(ModelFrame));
    // The heap hands out raw memory, so the constructor is run in place. Destroy(1) undoes both
    // steps.
    return block ? new (block) ModelFrame() : nullptr;
}

namespace {

void Free_Material(Material& m) {
    if (m.textures) {
        for (i32 i = 0; i < m.textureCount; ++i) Texture_Release(m.textures[i]);
        Free_Mem(m.textures);
    }
    if (m.faces) Free_Mem(m.faces);
    m.textures = nullptr;
    m.faces = nullptr;
}

// Destroys a frame with its following siblings, one after the other.
void Destroy_Chain(ModelFrame* frame) {
    while (frame) {
        ModelFrame* following = frame->sibling;
        // The link is cut first because Destroy also walks the frame's own siblings. Left in
        // place, it would recurse once per sibling and free the frame this loop visits next.
        frame->sibling = nullptr;
        frame->Destroy(1);
        frame = following;
    }
}

}  // namespace

// Textures and faces go before the materials array that holds their pointers. Pointers and counts
// are then cleared, so a second call frees nothing.
void ModelFrame_Free_Geometry(FrameGeometry* g) {
    if (g->vertices) Free_Mem(g->vertices);
    if (g->normals) Free_Mem(g->normals);
    if (g->materials) {
        for (i32 i = 0; i < g->materialCount; ++i) Free_Material(g->materials[i]);
        Free_Mem(g->materials);
    }
    g->vertices = nullptr;
    g->normals = nullptr;
    g->materials = nullptr;
    g->vertexCount = g->normalCount = g->materialCount = 0;
}

// Takes the subtree and all following siblings with it. Bit 0 of flags also frees the frame
// itself; without it the frame remains, emptied. A parent or earlier sibling still points here
// afterwards, so the caller must unlink the frame.
void ModelFrame::Destroy(i32 flags) {
    Destroy_Chain(child);
    child = nullptr;
    Destroy_Chain(sibling);
    sibling = nullptr;
    ModelFrame_Free_Geometry(this);
    if (flags & 1) {
        this->~ModelFrame();
        Free_Mem(this);
    }
}

// Searches depth first, ignoring case: a frame, then its children, then the next sibling. The
// first match wins, and siblings of the starting frame are searched too.
ModelFrame* ModelFrame::Find(const char* wanted) {
    for (ModelFrame* f = this; f; f = f->sibling) {
        if (strcasecmp(f->name, wanted) == 0) return f;
        if (f->child) {
            ModelFrame* found = f->child->Find(wanted);
            if (found) return found;
        }
    }
    return nullptr;
}

// Appends at the end of the child chain. Siblings already linked to newChild come along, but only
// newChild gets its parent set.
void ModelFrame::Add_Child(ModelFrame* newChild) {
    newChild->parent = this;
    if (!child) {
        child = newChild;
        return;
    }
    ModelFrame* last = child;
    while (last->sibling) last = last->sibling;
    last->sibling = newChild;
}

ModelFrame* ModelFrame::Get_Parent() {
    return parent;
}

// Null is refused and keeps the present callback; removing one takes Clear_Anim_Callback.
i32 ModelFrame::Set_Anim_Callback(FrameAnimFn fn) {
    if (!fn) return 0;
    animCallback = fn;
    return 1;
}

void ModelFrame::Clear_Anim_Callback() {
    animCallback = nullptr;
}

void ModelFrame::Reset_Pose() {
    for (ModelFrame* f = this; f; f = f->sibling) {
        f->current = f->rest;
        if (f->child) f->child->Reset_Pose();
    }
}

// A negative frame names no texture; it changes nothing.
void ModelFrame::Set_Texture_Frame(i32 n) {
    if (n < 0) return;
    // Only materials with more than n textures change: for n = 2, one with three textures selects
    // index 2 and one with two keeps its frame.
    for (ModelFrame* f = this; f; f = f->sibling) {
        for (i32 i = 0; i < f->materialCount; ++i)
            if (f->materials[i].textureCount > n) f->materials[i].textureFrame = n;
        if (f->child) f->child->Set_Texture_Frame(n);
    }
}

// Raises *out to the largest texture count found and never lowers it, so the caller must set a
// starting value. From 0, counts of 1, 4 and 2 give 4.
void ModelFrame::Get_Texture_Frames(i32* out) {
    for (ModelFrame* f = this; f; f = f->sibling) {
        for (i32 i = 0; i < f->materialCount; ++i)
            if (f->materials[i].textureCount > *out) *out = f->materials[i].textureCount;
        if (f->child) f->child->Get_Texture_Frames(out);
    }
}

i32 ModelFrame_Get_Matrix(ModelFrame* frame, Matrix34* out) {
    if (!out) return 0;
    *out = frame->current;
    if (frame->animCallback) frame->animCallback(out, frame);
    return 1;
}

// Both matrices are set, so a later Reset_Pose returns to this one.
void ModelFrame_Set_Matrix(ModelFrame* frame, const Matrix34* m) {
    frame->rest = *m;
    frame->current = *m;
}

i32 ModelFrame_For_Each_Material(ModelFrame* frame, void (*fn)(Material*, void*), void* context) {
    if (!fn) return 0;
    for (i32 i = 0; i < frame->materialCount; ++i) fn(&frame->materials[i], context);
    return frame->materialCount;
}

namespace {

enum class VisibilityChange { Add, Set };

// The frame, with its subtree (children and their siblings) when withChildren
// is set, then its following siblings when withSiblings is set.
void Change_Visibility(ModelFrame* frame, VisibilityChange how, i32 value, i32 withChildren,
                       i32 withSiblings) {
    // withSiblings matters only at the starting level: the recursion passes 1 for both flags, so a
    // subtree is covered whole.
    for (ModelFrame* f = frame; f; f = withSiblings ? f->sibling : nullptr) {
        if (how == VisibilityChange::Add)
            f->visibility += value;
        else
            f->visibility = value;
        if (withChildren && f->child) Change_Visibility(f->child, how, value, 1, 1);
    }
}

}  // namespace

// Visibility is a count, and Collect_Triangles takes a frame only above 0. Hidden twice from 1 it
// stands at -1; one show gives 0, still hidden, and a second gives 1.
void ModelFrame_Show(ModelFrame* frame, i32 withChildren, i32 withSiblings) {
    Change_Visibility(frame, VisibilityChange::Add, 1, withChildren, withSiblings);
}

void ModelFrame_Hide(ModelFrame* frame, i32 withChildren, i32 withSiblings) {
    Change_Visibility(frame, VisibilityChange::Add, -1, withChildren, withSiblings);
}

void ModelFrame_Set_Visible(ModelFrame* frame, i32 count, i32 withChildren, i32 withSiblings) {
    Change_Visibility(frame, VisibilityChange::Set, count, withChildren, withSiblings);
}

// Stores the pointer alone, replacing an earlier one, so otherRoot must live as long as the link.
void ModelFrame_Attach(ModelFrame* frame, ModelFrame* otherRoot) {
    frame->attached = otherRoot;
}

void ModelFrame_Detach(ModelFrame* frame) {
    frame->attached = nullptr;
}

Texture* Material_Get_Texture(Material* material) {
    if (!material->textures) return nullptr;
    // The override applies only to materials that have a texture array; the others stay
    // untextured.
    if (TextureOverride) return TextureOverride;
    i32 frame = material->textureFrame;
    return frame >= 0 && frame < material->textureCount ? material->textures[frame] : nullptr;
}

i32 Material_Set_Callback(Material* material, MaterialDrawFn fn) {
    if (!fn) return 0;
    material->drawCallback = fn;
    return 1;
}
