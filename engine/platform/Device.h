#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class StorageBackend;
class RecordingDevice;

// The device the game runs on and the few things it asks of its system. Natively a recording
// backend (nothing leaves the process, tools read what was asked); the browser build plugs in
// the page's clipboard, window opening and store page.
class DeviceServices {
 public:
  // Without a shell's device, the recording one: it keeps what was asked and opens nothing.
  using Null = RecordingDevice;
  virtual ~DeviceServices() = default;
  // Made once and kept in the persistent data folder, so it survives restarts.
  virtual std::string DeviceId() = 0;
  virtual std::string Model() const = 0;
  virtual std::string OperatingSystem() const = 0;
  virtual std::string AppVersion() const = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  virtual std::string Clipboard() const = 0;
  // Only web (http, https) and mail (mailto) addresses are opened; false for anything else.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Asks the system for its rating flow; false when there is none to show.
  virtual bool RequestStoreReview() = 0;
  // Whether the application's store page can be shown: a browser has none unless the page was
  // installed from a store.
  virtual bool HasStorePage() { return true; }
  // Hands `contents` to the player as a file named `fileName` (a browser's download); false when
  // the system has no way to.
  virtual bool OfferFile(const std::string& fileName, const std::string& contents) { return false; }
  // Lets the player pick a file of at most `maxBytes`; `done` gets its text, or an error, later on
  // the frame's thread. False (and `done` never runs) when the system has no way to pick one.
  virtual bool PickFile(size_t maxBytes, std::function<void(const std::string& text, const std::string& error)> done) {
    return false;
  }
};

// The kept id: read from `fileName` when it holds a well-formed id, otherwise a new random
// (version 4) UUID written there. When the write fails the id still serves this run.
std::string LoadOrCreateDeviceId(StorageBackend& storage, const std::string& fileName = "DeviceId.txt");
bool IsUuid(const std::string& text);
std::string NewUuid();
bool IsOpenableUrl(const std::string& url);
// The application's version, one for both shells.
const char* ApplicationVersion();

// Native backend: real id, model and system; clipboard, opened addresses and review requests
// are kept for tools and tests.
class RecordingDevice final : public DeviceServices {
 public:
  std::string DeviceId() override;
  std::string Model() const override { return model_; }
  std::string OperatingSystem() const override { return system_; }
  std::string AppVersion() const override { return ApplicationVersion(); }
  void SetClipboard(const std::string& text) override { clipboard_ = text; }
  std::string Clipboard() const override { return clipboard_; }
  bool OpenUrl(const std::string& url) override;
  bool RequestStoreReview() override;
  // Kept for tools: a headless run has no one to hand a file to.
  bool OfferFile(const std::string& fileName, const std::string& contents) override {
    offered_.push_back(fileName);
    return true;
  }

  RecordingDevice();
  const std::vector<std::string>& offeredFiles() const { return offered_; }
  const std::vector<std::string>& openedUrls() const { return opened_; }
  int reviewRequests() const { return reviews_; }

 private:
  std::string id_, model_, system_, clipboard_;
  std::vector<std::string> opened_, offered_;
  int reviews_ = 0;
};

}  // namespace eng
