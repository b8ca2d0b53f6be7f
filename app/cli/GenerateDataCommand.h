#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

// The designers' catalogue tool: the land, corral and barn catalogues are not written by hand but
// made by the game itself from the island layout, in GameState::GenerateData.

struct GeneratedCatalogues {
  nlohmann::json landData, farmData, barnData;
  std::vector<eng::LogLine> log;  // what the island's world said while it was built
};

// Builds the island of `layout` in a world of its own in the generation mode, lets the plots'
// volumes meet, clears the three catalogues' lists and collects every record through
// EventID::OnSaveLandData. Neighbour lists come out in record order (the layout's plot order).
// Files and preferences are kept in memory from here on; the catalogues are reloaded from their
// assets afterwards. False with a reason when the layout cannot make a consistent catalogue.
bool GenerateCatalogues(const nlohmann::json& layout, GeneratedCatalogues& out, std::string& error);

// A catalogue as its content file holds it: each list entry on a line of its own, the fields of
// a record in the record's order, a newline at the end.
std::string CatalogueText(const nlohmann::json& catalogue);

// `mirelot generate-data [--layout FILE] [--out DIR]`; both default to the content source folder.
int GenerateDataCommand(const std::vector<std::string>& args);
