// The demo's message table and the names of its researches (it has no
// upgrades), in every code page's column, all in English.
#pragma once

class DbxWriter;

// Adds the tables "ErrorMsg" and "ResearchName".
void Demo_Add_Texts(DbxWriter& db);
