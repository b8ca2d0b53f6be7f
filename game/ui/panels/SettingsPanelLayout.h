#pragma once
#include <nlohmann/json.hpp>

class PlayCanvas;
class Setting;

// The settings button on the HUD, the settings panel (music, sound, support id, backup,
// restore, saves as files, privacy page, support mail, rating, location), the backup and
// restore panels, their message pictures and the Locating panel. Adds Setting,
// CloudBackupManager and Locating to the HUD's object and binds every button; `data` holds the
// build settings (support mail, privacy page).
Setting* BuildSettingsPanels(PlayCanvas& hud, const nlohmann::json& data);
