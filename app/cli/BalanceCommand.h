#pragma once
#include <string>
#include <vector>

// `mirelot balance --games N --minutes M [--seed S] [--jobs J] [--out FILE]`: plays N bot games on
// seeds S, S+1, ... and writes the pace page (charts and first milestones) to FILE.
int BalanceCommand(const std::vector<std::string>& args);
