/*
 * Keeps ignored users in a doubly linked list, oldest first, and looks them up by account and
 * name. The public methods lock the mutex and leave the walking and unlinking to Find and Unlink,
 * which expect it held. The mutex is not recursive, so neither helper may call a public method.
 * The free functions at the end apply the same operations to the global list.
 */
#include "online/chat/ignore_list.h"

#include <strings.h>

#include <cstring>
#include <new>

IgnoreList Ignore_List;

namespace {

// The name as a node holds it: at most 20 characters.
void Ignore_Copy_Name(IgnoreNode* node, const char* name) {
    std::memset(node->name, 0, sizeof node->name);
    std::strncpy(node->name, name, IGNORE_NAME_SIZE);
    node->terminator = 0;
}

bool Ignore_Node_Matches(const IgnoreNode* node, i32 account, const char* name) {
    // Names compare on the 20 characters a node keeps.
    return (account == -1 || node->account == account) &&
           strncasecmp(node->name, name, IGNORE_NAME_SIZE) == 0;
}

}  // namespace

IgnoreList::~IgnoreList() {
    Clear();
}

IgnoreNode* IgnoreList::Find(i32 account, const char* name) {
    if (name == nullptr) return nullptr;
    IgnoreNode* node = oldest_;
    // The bound equals the most nodes the list holds between calls, so no node is missed.
    for (i32 k = 0; node && k < IGNORE_LIST_MAX; ++k, node = node->next)
        if (Ignore_Node_Matches(node, account, name)) return node;
    return nullptr;
}

// A missing neighbour means the node was at that end, so the end pointer moves instead; for a lone
// node both become null. The node is freed here, so its fields must be copied out beforehand.
void IgnoreList::Unlink(IgnoreNode* node) {
    if (node->previous)
        node->previous->next = node->next;
    else
        oldest_ = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        youngest_ = node->previous;
    --count_;
    delete node;
}

i32 IgnoreList::Add(i32 account, const char* name, i32* evictedAccount, char* evictedName) {
    if (name == nullptr || name[0] == 0) return 0;
    std::lock_guard<std::mutex> hold(lock_);
    // A user already listed keeps his age, and the out arguments stay untouched, so callers must
    // preset them.
    if (Find(account, name)) return 1;
    auto* node = new (std::nothrow) IgnoreNode{};
    if (node == nullptr) return 0;
    node->account = account;
    Ignore_Copy_Name(node, name);
    node->previous = youngest_;
    if (youngest_)
        youngest_->next = node;
    else
        oldest_ = node;
    youngest_ = node;
    ++count_;
    // The new node is linked before the check, so the list briefly holds six and the one evicted
    // is an earlier user, not the newcomer.
    if (count_ > IGNORE_LIST_MAX) {
        IgnoreNode* first = oldest_;
        if (evictedAccount && evictedName) {
            *evictedAccount = first->account;
            std::memcpy(evictedName, first->name, IGNORE_NAME_SIZE);
            evictedName[IGNORE_NAME_SIZE] = 0;
        }
        Unlink(first);
    }
    return 1;
}

void IgnoreList::Remove(i32 account, const char* name) {
    std::lock_guard<std::mutex> hold(lock_);
    if (IgnoreNode* node = Find(account, name)) Unlink(node);
}

i32 IgnoreList::Contains(i32 account, const char* name) {
    std::lock_guard<std::mutex> hold(lock_);
    return Find(account, name) ? 1 : 0;
}

void IgnoreList::Clear() {
    std::lock_guard<std::mutex> hold(lock_);
    while (oldest_) Unlink(oldest_);
}

i32 IgnoreList::Count() {
    std::lock_guard<std::mutex> hold(lock_);
    return count_;
}

void Clear_Ignore_List() {
    Ignore_List.Clear();
}

i32 Is_Ignored(i32 account, const char* name) {
    return Ignore_List.Contains(account, name);
}
