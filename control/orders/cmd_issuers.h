// The issuers of the panel's commands for the whole selection: each fills the
// pending command of every selected unit that qualifies (code 0 for the
// others) and issues them through the selection's command path.
#pragma once

#include "platform/types.h"

void IssueToSelected6012();
void IssueOrder6011();
void IssueOrder6006(i32 value);
void IssueOrder6001(i32 value);
void IssueOrder5011();
void IssueOrder5018(i32 value);
void IssueOrder5012(i32 value);
void IssueOrder6008();
void IssueOrder6009();
void IssueOrder6013();
void IssueOrder6014();
void IssueOrder6015();
void IssueOrder6016();
void IssueOrder6019();
void IssueOrder6020();
void IssueOrder6021();
i32 IssueOrder6023();
i32 IssueOrder6024();
i32 IssueToSelected6018();
void IssueUnloadOne(i32 typeId);
// Cloaked units (first-mask bit 2) uncloak with 6007, the others cloak with
// 5010, except a level-0 unit of kind 1022, which cannot.
void IssueCloakToggle();
// The spell cast on each caster itself (5013 with the caster's weapon slot of
// the spell); a caster without the spell or its mana gets nothing, and a
// short one shows message 28015.
void IssueSelfMagic(i32 spellId);
// The change of kind (5000); a team that cannot pay gets nothing and message
// 28014, except for the kinds changed into without payment.
void IssueChangeKind(i32 id);
// The attack order waits for a map target.
void EnterAttackMode();
