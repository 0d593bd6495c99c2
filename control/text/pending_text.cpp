// Placeholder until the text tables land.
#include "control/text/text_tables.h"

TextRow UnitNameList[UNIT_NAME_ROWS] = {};
TextRow ResearchNameList[RESEARCH_NAME_ROWS] = {};
TextRow UpgradeNameList[UPGRADE_NAME_ROWS] = {};
TextRow errorMsgList[ERROR_MSG_ROWS] = {};

// The row is accepted without being stored; a result of 0 would make the definitions loader give
// up.
i32 AddUnitName(const u8*, i32) {
    return 1;
}
i32 AddResearchName(i32, const u8*, i32) {
    return 1;
}
i32 AddResearchName2(i32, const u8*, i32) {
    return 1;
}
i32 AddErrorMsgList(i32, const u8*, i32) {
    return 1;
}
const char* GetUnitName(i32) {
    return nullptr;
}
const char* GetUnitNameOf(K2Object*) {
    return nullptr;
}
// An empty text and not null, unlike the name lookups, as the interface promises for an unknown
// number.
const char* GetErrorMsg(i32) {
    return "";
}
const char* GetResearchName(i32) {
    return nullptr;
}
const char* GetUpgradeName(i32) {
    return nullptr;
}
// Null is the answer for an id that is not found.
const TextRow* TextTable_Find(const TextRow*, i32, i32) {
    return nullptr;
}
