// The ignore list: at most five users whose chat lines are dropped, oldest
// first. The main thread adds, removes and clears; the receive thread asks
// whether a sender is listed. Every walk and every change holds the list's
// own lock, so a node is never freed while the receive thread reads it.
#pragma once

#include <mutex>

#include "platform/types.h"

constexpr i32 IGNORE_LIST_MAX = 5;
constexpr i32 IGNORE_NAME_SIZE = 20;

struct IgnoreNode {
    i32 account;
    // 20 characters fill the field without a NUL; the terminator ends them.
    char name[IGNORE_NAME_SIZE];
    char terminator;
    IgnoreNode* next;
    IgnoreNode* previous;
};

class IgnoreList {
  public:
    IgnoreList() = default;
    ~IgnoreList();
    IgnoreList(const IgnoreList&) = delete;
    IgnoreList& operator=(const IgnoreList&) = delete;

    // 1 when the user is listed afterwards; 0 for an empty name or when no
    // node can be had. A sixth user pushes out the oldest, whose account and
    // name (IGNORE_NAME_SIZE + 1 bytes) go to the out arguments when both are
    // given.
    i32 Add(i32 account, const char* name, i32* evictedAccount, char* evictedName);
    void Remove(i32 account, const char* name);
    // 1 when a node has the name (case-insensitive) and the account, or any
    // account when account is -1.
    i32 Contains(i32 account, const char* name);
    void Clear();
    i32 Count();

  private:
    // The lock is held.
    IgnoreNode* Find(i32 account, const char* name);
    void Unlink(IgnoreNode* node);

    std::mutex lock_;
    IgnoreNode* oldest_ = nullptr;
    IgnoreNode* youngest_ = nullptr;
    i32 count_ = 0;
};

extern IgnoreList Ignore_List;

void Clear_Ignore_List();
i32 Is_Ignored(i32 account, const char* name);

class Control;
// A right click on a user's row: a listed user leaves the list, another
// joins it; the user a sixth one pushes out gets its row's normal colours
// back (through the lists' hook). 1 when the user is listed afterwards.
i32 Toggle_Ignored_User(Control* board, i32 account, const char* name);
