#pragma once
#include <cstddef>

#include "app/common/ScreenPieces.h"
#include "app/common/StatePaths.h"

// The words the page reads every frame (mirelot_frame), written once: a header, one record per
// object drawn, then one entry per currency piece in flight. app/web/src/bridge.ts names the
// same numbers; a native test holds the two against each other.
namespace frame_layout {

enum Header : size_t {
  kCount,
  kLookChanges,
  kUiSerial,
  kAudioEvents,
  kCameraSerial,
  kCameraPosition,
  kCameraRotation = kCameraPosition + 3,
  kFieldOfView = kCameraRotation + 4,
  kScreenPieces,
  kHeaderWords = 16
};

constexpr size_t kRecordWords = sizeof(RenderStream::Record) / 4;
constexpr size_t kPieceWords = sizeof(ScreenPiece) / 4;

// Where a record's fields start, in words from the record.
constexpr size_t kRecordId = offsetof(RenderStream::Record, id) / 4;
constexpr size_t kRecordLook = offsetof(RenderStream::Record, look) / 4;
constexpr size_t kRecordPosition = offsetof(RenderStream::Record, position) / 4;
constexpr size_t kRecordRotation = offsetof(RenderStream::Record, rotation) / 4;
constexpr size_t kRecordScale = offsetof(RenderStream::Record, scale) / 4;
constexpr size_t kRecordAnimState = offsetof(RenderStream::Record, animState) / 4;
constexpr size_t kRecordAnimTime = offsetof(RenderStream::Record, animTime) / 4;

// Where a piece's fields start, in words from the entry.
constexpr size_t kPieceKind = offsetof(ScreenPiece, kind) / 4;
constexpr size_t kPieceX = offsetof(ScreenPiece, x) / 4;
constexpr size_t kPieceScale = offsetof(ScreenPiece, scale) / 4;

}  // namespace frame_layout
