// The developer commands every machine runs for the player who typed them:
// a unit's new level (5014) and a unit's removal (6017).
#pragma once

// Chains them into the machines' game commands; once only.
void Install_Dev_Commands();
