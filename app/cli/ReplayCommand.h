#pragma once
#include <string>
#include <vector>

// `mirelot replay FILE [--until FRAME]`: plays a recording again headless, with the state digest
// at every checkpoint and at the end beside the recorded one.
int ReplayCommand(const std::vector<std::string>& args);
