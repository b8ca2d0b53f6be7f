#pragma once
// Automation of the save file, the preferences, the daily counters and the timers: the
// "prefs", "save", "daily" and "timers" commands and the state roots of the catalogues'
// runtime fields, SaveManager, TimeManager and CheckRockInDay.
void RegisterPersistenceCommands();
