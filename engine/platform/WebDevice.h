#pragma once
#include <string>

#include "engine/platform/Device.h"

namespace eng {

// The device as the browser shows it: the id kept in the page's storage, the browser and system
// from the page, the system clipboard, addresses opened in a new tab or the mail program.
// A browser has no store to rate in, so the review request says no. Saves travel as files.
class WebDevice final : public DeviceServices {
 public:
  std::string DeviceId() override;
  std::string Model() const override;
  std::string OperatingSystem() const override;
  std::string AppVersion() const override { return ApplicationVersion(); }
  void SetClipboard(const std::string& text) override;
  std::string Clipboard() const override { return clipboard_; }
  bool OpenUrl(const std::string& url) override;
  bool RequestStoreReview() override;
  bool HasStorePage() override;
  // The browser's download of a file, and its file picker; a picked file's text arrives at the
  // current world's delivery step.
  bool OfferFile(const std::string& fileName, const std::string& contents) override;
  bool PickFile(size_t maxBytes, std::function<void(const std::string& text, const std::string& error)> done) override;

 private:
  std::string id_, clipboard_;
};

}  // namespace eng
