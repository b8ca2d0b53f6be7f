#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "game/seams/PanelQueue.h"

// The HUD's one-panel-at-a-time rule (see PanelQueue). It keeps the panels that are up in the
// order they stand, bottom first, and the requests that wait their turn. Each frame it notices the
// panels that closed (their root hidden by anyone) and those shown without asking, so a panel
// closes by hiding its root and the next request then opens.
class HudPanelQueue : public eng::Component, public PanelQueue {
 public:
  // The queue of the HUD built on `hudOwner`, for the panel builders that run before the scene
  // wakes (and so before the seam is served); null without a HUD there.
  static HudPanelQueue* Of(eng::GameObject& hudOwner) { return hudOwner.GetComponent<HudPanelQueue>(); }

  using W = eng::ui::WidgetHandle<eng::ui::Widget>;

  void Register(eng::ui::Widget* root) override;
  bool Open(eng::ui::Widget* root, std::function<void()> open) override;
  void OpenOver(eng::ui::Widget* root, std::function<void()> open) override;
  void Withdraw(eng::ui::Widget* root) override;
  bool AnyOpen() const override;
  bool IsWaiting(const eng::ui::Widget* root) const override;

  // A panel that holds nothing back: the first game's avatar choice, which cannot be closed
  // without a choice, lets the game's own flow at start (a lost connection) stand over it. It is
  // up like any other panel otherwise.
  void RegisterGate(eng::ui::Widget* root);
  // A prompt drawn above every panel while shown ("Tap to play" takes the first tap).
  void KeepOnTop(eng::ui::Widget* prompt);
  // The registered panels shown now, in registration order; the requests waiting, first first.
  template <typename F>
  void ForEachShown(F&& f) const {
    for (const W& r : registered_)
      if (eng::ui::Widget* w = r.get(); w && w->activeInHierarchy()) f(*w);
  }
  std::vector<std::string> Waiting() const;
  // Brings the state up to date: closed panels leave, the next request may open.
  void Sync();

  void Awake() override;
  void Update() override;

 private:
  struct Up {
    W root;
    int graceUntil = 0;  // an opener may show its root a frame or two later
  };
  struct Request {
    W root;
    std::function<void()> open;
  };
  bool IsUp(const eng::ui::Widget* root) const;
  bool IsGate(const eng::ui::Widget* root) const;
  // A panel is up that makes requests wait.
  bool Holding() const;
  bool Counts(const Up& u) const;
  void PushUp(eng::ui::Widget* root, int grace);
  void Raise(eng::ui::Widget& root);
  int Frame() const;
  std::vector<W> registered_, gates_, onTop_;
  std::vector<Up> up_;
  std::deque<Request> waiting_;
  bool syncing_ = false;
};
