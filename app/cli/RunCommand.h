#pragma once
#include <string>
#include <vector>

// `mirelot run`: the game headless, driven by JSON-lines commands.
int RunCommand(const std::vector<std::string>& args);
