// The player names as at program start: four empty names.
#pragma once

void Reset_Name_List();
