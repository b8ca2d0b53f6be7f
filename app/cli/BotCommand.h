#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Session;

// `mirelot bot --minutes M [--data-dir DIR] [--seed N] [--clock T] [--services URL] [--trace]`: plays the ranch headless through the
// automation commands only, printing one progress line per game minute, then quits (saving).
int BotCommand(const std::vector<std::string>& args);

// Shown what the bot sees each time it looks: frames played so far, the state dump, plorts sold.
using BotWatch = std::function<void(long frames, const nlohmann::json& state, long plortsSold)>;

// Plays `minutes` game minutes on a session that has just booted (a new game, or the save of
// its data folder). Progress lines go to `out`, every command and answer to `trace` when given;
// the session is left running (not quit).
void PlayRanch(Session& session, int minutes, std::ostream& out, std::ostream* trace = nullptr, BotWatch watch = {});
