// The README against the code it describes: the verbs' option lists, the layout of game/ (and
// docs/areas.md), the benchmark list, the browser tests' settings and CI's test command. The
// command table has its own check (command_table_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened reads as empty text, so the searches for names in it fail and the
// test reports them.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const fs::path kSource = MIRELOT_SOURCE_DIR;

std::string Readme() { return Read(kSource / "README.md"); }

// The README's section from `heading` to the next heading of any level.
std::string Section(const std::string& all, const std::string& heading) {
  // The first place where the text occurs counts, so a heading passed in must not be quoted
  // earlier in the file.
  size_t from = all.find(heading);
  if (from == std::string::npos) return "";
  // Any line that begins with '#' ends the section, a deeper heading or a shell comment in a
  // sample included.
  size_t to = all.find("\n#", from + heading.size());
  return all.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Gathers the whole lines that begin with `start`; leading blanks count, so the caller has to give
// the indentation too.
std::set<std::string> Lines(const std::string& text, const std::string& start) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0) out.insert(line);
  return out;
}
}  // namespace

TEST(Readme, ListsEveryVerbWithTheOptionsItTakes) {
  // Both output streams are joined, so the usage is read whichever one it is printed to.
  FILE* p = popen((std::string(MIRELOT_BIN) + " --help 2>&1").c_str(), "r");
  std::string help;
  char buf[4096];
  // fread does not end the buffer with a zero, hence the append with an explicit length; a read of
  // 0 ends the loop.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) help.append(buf, n);
  pclose(p);
  std::set<std::string> fromCode;
  // The help indents its usage by two blanks and the README does not: "  mirelot run" becomes
  // "mirelot run" before the two are compared.
  for (auto line : Lines(help, "  mirelot ")) fromCode.insert(line.substr(2));
  ASSERT_GE(fromCode.size(), 5u) << help;
  const std::string readme = Readme();
  std::set<std::string> documented = Lines(Section(readme, "## `mirelot`"), "mirelot ");
  // Section stops at a heading of any level, so the lines under this subsection are not part of
  // the one above and are added separately.
  for (auto& line : Lines(Section(readme, "### Other verbs"), "mirelot ")) documented.insert(line);
  // Whole lines are compared, so a changed option, its order or its spacing shows up here.
  EXPECT_EQ(documented, fromCode) << "the usage lines of the README's `mirelot` section are out of step with `mirelot --help`";
}

TEST(Readme, LayoutAndTheAreaTableNameEveryFolderOfGame) {
  const std::string readme = Readme();
  const std::string layout = Section(readme, "## Layout");
  const std::string areas = Read(kSource / "docs/areas.md");
  std::set<std::string> onDisk;
  // Only the folders directly under game/ count; loose files and deeper folders are left out.
  for (auto& e : fs::directory_iterator(kSource / "game"))
    if (e.is_directory()) onDisk.insert(e.path().filename().string());
  for (auto& folder : onDisk) {
    // The two documents write a folder differently: the layout as `core/`, the area table as
    // `game/core/`.
    EXPECT_NE(layout.find("`" + folder + "/`"), std::string::npos) << "the README's layout lacks game/" << folder << "/";
    EXPECT_NE(areas.find("`game/" + folder + "/`"), std::string::npos) << "docs/areas.md lacks a row for game/" << folder << "/";
  }
  // What the layout's game line names must be there.
  std::string gameLine = layout.substr(layout.find("- `game/`") + 9);
  // The cut above skips the nine characters of "- `game/`", and this one stops at the next bullet,
  // so only the names within that one entry are matched.
  gameLine = gameLine.substr(0, gameLine.find("\n- "));
  static const std::regex sub("`([a-z]+)/`");
  for (std::sregex_iterator m(gameLine.begin(), gameLine.end(), sub), end; m != end; ++m)
    EXPECT_TRUE(onDisk.count((*m)[1])) << "the README's layout names game/" << (*m)[1] << "/, which is gone";
  // Matches quoted paths under these top folders only, so that other quoted words are not looked
  // up on disk.
  static const std::regex path("`((?:engine|game|content|app|tests|bench|fuzz|docs)/[A-Za-z0-9_./]*)`");
  for (std::sregex_iterator m(areas.begin(), areas.end(), path), end; m != end; ++m)
    EXPECT_TRUE(fs::exists(kSource / std::string((*m)[1]))) << "docs/areas.md names " << (*m)[1] << ", which is gone";
  for (std::sregex_iterator m(layout.begin(), layout.end(), path), end; m != end; ++m)
    EXPECT_TRUE(fs::exists(kSource / std::string((*m)[1]))) << "the README's layout names " << (*m)[1] << ", which is gone";
}

TEST(Readme, NamesEveryBenchmarkEveryBrowserTestSettingAndCisCommand) {
  const std::string readme = Readme();
  static const std::regex bench(R"(BENCHMARK\((BM_[A-Za-z0-9_]+)\))");
  // Counts the matches, so that a pattern that no longer fits the sources fails below instead of
  // checking nothing.
  int benchmarks = 0;
  for (auto& e : fs::directory_iterator(kSource / "bench")) {
    if (e.path().extension() != ".cpp") continue;
    const std::string code = Read(e.path());
    for (std::sregex_iterator m(code.begin(), code.end(), bench), end; m != end; ++m, ++benchmarks)
      EXPECT_NE(readme.find("`" + std::string((*m)[1]) + "`"), std::string::npos)
          << "`make bench` runs " << (*m)[1] << " (" << e.path().filename().string() << "); the README does not name it";
  }
  EXPECT_GT(benchmarks, 0);

  // The settings the browser tests and their helpers read from the environment.
  static const std::regex env(R"(process\.env\.([A-Z_]+))");
  for (const char* dir : {"app/web/test", "app/web/scripts"}) {
    for (auto& e : fs::directory_iterator(kSource / dir)) {
      if (e.path().extension() != ".mjs" || e.path().filename() == "build.mjs") continue;
      const std::string code = Read(e.path());
      // The name is searched for with its opening backtick only, so a setting written with a
      // value, as in `NAME=1`, counts as named.
      for (std::sregex_iterator m(code.begin(), code.end(), env), end; m != end; ++m)
        EXPECT_NE(readme.find("`" + std::string((*m)[1])), std::string::npos)
            << e.path().filename().string() << " reads " << (*m)[1] << "; the README does not say what it does";
    }
  }

  // CI runs the test command the README gives.
  EXPECT_NE(readme.find("make test    #"), std::string::npos);
  // The line breaks on both sides ask for the command on a line of its own; a longer one such as
  // "make test-all" does not satisfy this.
  EXPECT_NE(Read(kSource / ".ci/run").find("\nmake test\n"), std::string::npos) << ".ci/run no longer runs `make test`";
}
