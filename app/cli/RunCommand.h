#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/common/Session.h"

class CliOptions;

// `mirelot run`: the game headless, driven by JSON-lines commands.
int RunCommand(const std::vector<std::string>& args);

// --record FILE and --record-minutes M of the verbs that play a game.
void AddRecordOptions(CliOptions& cli, std::string& file, Session::Options& options);
// Answers the commands of `in`, one line each, until it ends or a quit; then quits the session.
void ServeCommands(Session& session, std::istream& in);
// Writes `session`'s recording to `file` (gzip); false with the reason on stderr.
bool WriteRecording(Session& session, const std::string& file);
