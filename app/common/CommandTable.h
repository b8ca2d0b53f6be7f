#pragma once
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class Session;

// One field of an automation command: its kind, whether it must be given, the range a number
// must lie in and the value it takes when it is left out.
struct CommandField {
  enum class Kind { Whole, Number, Flag, Text, Any };
  std::string name;
  Kind kind = Kind::Any;
  double min = -std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::max();
  bool required = false;
  nlohmann::json fallback;  // filled in when the field is absent; null: left absent
  std::string about;

  CommandField& Required() {
    required = true;
    return *this;
  }
  CommandField& Default(nlohmann::json value) {
    fallback = std::move(value);
    return *this;
  }
  // What the field takes, as `help` and the errors say it.
  std::string Describe() const;
};

// The kinds of field, as a command's field list names them: {field::Whole("n", 0, 100).Required()}.
namespace field {
CommandField Whole(std::string name, double min, double max, std::string about = {});
CommandField Number(std::string name, double min, double max, std::string about = {});
CommandField Flag(std::string name, std::string about = {});
CommandField Text(std::string name, std::string about = {});
CommandField Any(std::string name, std::string about = {});
}  // namespace field

// Every automation command of the game in one table. A command declares its fields; Exec checks
// a command against them before its handler runs, so handlers read fields that are present
// (or defaulted), of their kind and in range.
class CommandTable {
 public:
  using Handler = std::function<nlohmann::json(Session&, const nlohmann::json&)>;
  struct Command {
    std::string name;
    std::string about;
    std::vector<CommandField> fields;
    Handler handler;
  };

  static CommandTable& Get();
  void Add(Command command);
  const Command* Find(std::string_view name) const;
  const std::map<std::string, Command, std::less<>>& commands() const { return commands_; }

  // The command with its defaults filled in, or nullopt with the reason in `error`.
  static std::optional<nlohmann::json> Check(const Command& command, const nlohmann::json& input, std::string& error);
  // {"<name>": {"about": "...", "fields": {"<field>": "<what it takes>"}}} for `help`.
  nlohmann::json Help() const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

// Outside text echoed in an answer, cut to a readable length.
std::string Shorten(std::string_view text, size_t max = 40);
// An error of any module with the long texts of `command` it echoes shortened, and cut as a whole
// to a readable length.
std::string ShortenEchoes(std::string error, const nlohmann::json& command);

// Readers of checked fields, for handlers.
long long WholeField(const nlohmann::json& command, const char* name);
double NumberField(const nlohmann::json& command, const char* name);
// A number field that is optional and has no fixed default.
double NumberField(const nlohmann::json& command, const char* name, double absent);
bool FlagField(const nlohmann::json& command, const char* name);
const std::string& TextField(const nlohmann::json& command, const char* name);
