// Saving and loading the object lists of the registries: an i32 count, then
// each object's instance index in list order. A loaded index must name a live
// object the check accepts, else the load fails; nothing takes a reference.
#pragma once

#include <new>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "world/registry/registry_list.h"

template <typename Node, typename Check>
i32 SL_Object_List(SaveLoadManager* s, i32* count, Node** head, Check accept) {
    i32 n = *count;
    if (!s->SL4(&n)) return 0;
    if (!s->IsLoading()) {
        for (Node* node = *head; node; node = node->next) {
            i32 index = node->object->InstanceIndex();
            if (!s->SL4(&index)) return 0;
        }
        return 1;
    }
    if (n < 0) return 0;
    for (i32 i = 0; i < n; ++i) {
        i32 index = 0;
        if (!s->SL4(&index)) return 0;
        K2Object* object = Saved_Instance(index);
        if (!object || !accept(object)) return 0;
        Node* node = new (std::nothrow) Node{object, nullptr};
        if (!node) return 0;
        Append_Node(head, node);
        ++*count;
    }
    return 1;
}
