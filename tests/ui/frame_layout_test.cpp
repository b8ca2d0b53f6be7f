// The page reads the frame's words by the numbers of app/web/src/bridge.ts; the core writes them
// by app/common/FrameLayout.h. The two must be the same layout.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/common/FrameLayout.h"

namespace {
std::string Source(const std::string& path) {
  std::ifstream in(std::string(MIRELOT_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
// The first number `pattern` captures in `text`, or -1.
long Number(const std::string& text, const std::string& pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? std::stol(m[1]) : -1;
}
}  // namespace

TEST(FrameLayout, ThePageReadsTheWordsWhereTheCoreWritesThem) {
  using namespace frame_layout;
  const std::string bridge = Source("app/web/src/bridge.ts");
  ASSERT_FALSE(bridge.empty());
  const std::map<std::string, size_t> header = {
      {"FRAME_HEADER", kHeaderWords},       {"RECORD_WORDS", kRecordWords}, {"CAMERA_POSITION", kCameraPosition},
      {"CAMERA_ROTATION", kCameraRotation}, {"FIELD_OF_VIEW", kFieldOfView}, {"SCREEN_PIECES", kScreenPieces},
      {"PIECE_WORDS", kPieceWords},
  };
  for (const auto& [name, words] : header)
    EXPECT_EQ(Number(bridge, "export const " + name + " = (\\d+);"), long(words)) << name;

  // A record: id and look serial (ints), position, rotation and scale (floats), the animator's
  // state (int) and its time (float).
  const std::string scene = Source("app/web/src/sceneView.ts");
  EXPECT_EQ(kRecordId, 0u);
  EXPECT_NE(scene.find("const id = ints[p];"), std::string::npos) << "the id is the record's first word";
  EXPECT_EQ(Number(scene, R"(const serial = ints\[p \+ (\d+)\])"), long(kRecordLook));
  EXPECT_EQ(Number(scene, R"(d\.position = \[floats\[p \+ (\d+)\])"), long(kRecordPosition));
  EXPECT_EQ(Number(scene, R"(d\.rotation = \[floats\[p \+ (\d+)\])"), long(kRecordRotation));
  EXPECT_EQ(Number(scene, R"(d\.scale = \[floats\[p \+ (\d+)\])"), long(kRecordScale));
  EXPECT_EQ(Number(scene, R"(const animState = ints\[p \+ (\d+)\])"), long(kRecordAnimState));
  EXPECT_EQ(Number(scene, R"(e\.stateTime = floats\[p \+ (\d+)\])"), long(kRecordAnimTime));

  // A piece: its kind (int), x, y and scale (floats).
  const std::string pieces = Source("app/web/src/flyingPieces.ts");
  EXPECT_EQ(kPieceKind, 0u);
  EXPECT_NE(pieces.find("String(f.ints[p])"), std::string::npos) << "the kind is the piece's first word";
  EXPECT_EQ(Number(pieces, R"(Math\.max\(0, f\.floats\[p \+ (\d+)\]\))"), long(kPieceScale));
  EXPECT_EQ(Number(pieces, R"(translate3d\(\$\{\(f\.floats\[p \+ (\d+)\])"), long(kPieceX));
}
