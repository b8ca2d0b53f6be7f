/*
 * Moves a save between a data folder and a single file, in either direction. Both verbs share
 * Parse for their arguments and Refused for failures after that, and both check before they write:
 * export asks SaveTransfer whether the text is a save the game can take back, import checks the
 * file's type and size and leaves the replacing to SaveTransfer::Replace. Import also installs the
 * data folder as the process-wide Storage, which has to happen before the save is looked up or
 * replaced by name.
 */
#include "app/cli/SaveFileCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/cli/CliOptions.h"
#include "engine/platform/Storage.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveTransfer.h"
#include "game/seams/SaveFiles.h"

namespace {
namespace fs = std::filesystem;

// The options and the one file named after them; an exit code when the verb should stop.
std::optional<int> Parse(const std::string& verb, const std::string& about, const std::vector<std::string>& args,
                         std::string& dataDir, std::string& file) {
  // cli.Parse runs before the required arguments are checked, so a request such as --help can end
  // the verb without a folder or a file. `file` is filled only once exactly one operand was found.
  CliOptions cli(verb, about);
  cli.Text("--data-dir", "DIR", dataDir, "folder of the save (required)").Operand("FILE");
  std::vector<std::string> options;
  std::vector<std::string> words;
  SplitOperands(args, {"--data-dir"}, options, words);
  if (auto code = cli.Parse(options)) return code;
  if (dataDir.empty()) return cli.Refuse("--data-dir is required");
  if (words.size() != 1) return cli.Refuse("takes exactly one FILE");
  file = words.front();
  if (std::string problem = DataDirProblem(dataDir); !problem.empty()) return cli.Refuse(problem);
  return std::nullopt;
}

// For failures once the arguments have been accepted; mistakes in the arguments themselves go
// through cli.Refuse in Parse.
int Refused(const std::string& verb, const std::string& why) {
  std::cerr << "mirelot " << verb << ": " << why << "\n";
  return 1;
}
}  // namespace

int ExportCommand(const std::vector<std::string>& args) {
  std::string dataDir, file;
  if (auto code = Parse("export", "Copies the save of a data folder to a file.", args, dataDir, file)) return *code;
  eng::FolderStorage folder(dataDir);
  std::string text, error;
  eng::ReadStatus status = folder.Read(SaveManager::kFileName, text, error);
  if (status == eng::ReadStatus::Missing) return Refused("export", "there is no save in " + dataDir);
  if (status != eng::ReadStatus::Ok) return Refused("export", "the save cannot be read (" + error + ")");
  // Checked before the target is touched, so a damaged save does not overwrite an earlier good
  // export.
  if (std::string why = SaveTransfer::WhyNotASave(text); !why.empty())
    return Refused("export", "the save in " + dataDir + " is not one the game can take back: " + why);
  // Made absolute so that a bare name has a parent folder: "my.dat" run from /home/u splits into
  // "/home/u" and "my.dat", where the relative path would give an empty folder.
  const fs::path target = fs::absolute(file);
  eng::FolderStorage out(target.parent_path().string());
  if (!out.Write(target.filename().string(), text, error)) return Refused("export", "cannot write " + file + " (" + error + ")");
  std::cout << "exported the save of " << dataDir << " to " << file << " (" << text.size() << " bytes)\n";
  return 0;
}

int ImportCommand(const std::vector<std::string>& args) {
  std::string dataDir, file;
  if (auto code = Parse("import", "Puts a save file in place of the save of a data folder.", args, dataDir, file))
    return *code;
  std::error_code ec;
  // The error_code overload does not throw: a missing path or a folder simply gives false and is
  // refused.
  if (!fs::is_regular_file(file, ec)) return Refused("import", "refused " + file + ": it is not a file");
  // Sized before it is read: a file past the limit is never a save.
  auto size = fs::file_size(file, ec);
  if (ec) return Refused("import", "refused " + file + ": " + ec.message());
  if (size > SaveFiles::kMaxSaveBytes)
    return Refused("import", "refused " + file + ": it is " + std::to_string(size) + " bytes, more than a save can be (" +
                                 std::to_string(SaveFiles::kMaxSaveBytes) + ")");
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A failed open sets failbit without eofbit, so it is refused here instead of passing on as an
  // empty text.
  if (!in.good() && !in.eof()) return Refused("import", "refused " + file + ": it cannot be read");
  eng::Storage::Set(std::make_shared<eng::FolderStorage>(dataDir));
  std::string error;
  // Asked before Replace, since afterwards a save is there whether or not one was before.
  const bool kept = eng::Storage::Get().Exists(SaveManager::kFileName);
  if (!SaveTransfer::Replace(SaveManager::kFileName, text, error)) return Refused("import", "refused " + file + ": " + error);
  std::cout << "imported " << file << " into " << dataDir;
  if (kept) std::cout << "; the previous save is kept as " << eng::Storage::Get().FullPath(SaveTransfer::kBeforeRestoreName);
  std::cout << "\n";
  return 0;
}
