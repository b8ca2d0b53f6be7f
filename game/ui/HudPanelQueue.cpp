#include "game/ui/HudPanelQueue.h"

#include <algorithm>

#include "engine/core/World.h"

namespace {
// Frames an opener has to show its root after being run (some wait a frame for the camera).
constexpr int kOpenGraceFrames = 3;
bool Shown(const eng::ui::Widget* w) { return w && w->activeInHierarchy(); }
}  // namespace

void HudPanelQueue::Awake() { gameObject().world().services().Provide<PanelQueue>(*this); }

int HudPanelQueue::Frame() const { return static_cast<int>(gameObject().world().time.frameCount); }

void HudPanelQueue::Register(eng::ui::Widget* root) {
  if (!root) return;
  for (const W& r : registered_)
    if (r.get() == root) return;
  registered_.emplace_back(root);
}

void HudPanelQueue::RegisterGate(eng::ui::Widget* root) {
  Register(root);
  if (root) gates_.emplace_back(root);
}

bool HudPanelQueue::IsGate(const eng::ui::Widget* root) const {
  for (const W& g : gates_)
    if (g.get() == root) return true;
  return false;
}

bool HudPanelQueue::Holding() const {
  for (const Up& u : up_)
    if (Counts(u) && !IsGate(u.root.get())) return true;
  return false;
}

void HudPanelQueue::KeepOnTop(eng::ui::Widget* prompt) {
  if (prompt) onTop_.emplace_back(prompt);
}

bool HudPanelQueue::Counts(const Up& u) const {
  eng::ui::Widget* w = u.root.get();
  return w && (Shown(w) || Frame() <= u.graceUntil);
}

bool HudPanelQueue::IsUp(const eng::ui::Widget* root) const {
  for (const Up& u : up_)
    if (u.root.get() == root && Counts(u)) return true;
  return false;
}

// Drawn after every other widget of its parent, so nothing of the HUD is over it and its backdrop
// takes the touches; the prompts kept on top stay above it.
void HudPanelQueue::Raise(eng::ui::Widget& root) {
  root.SetAsLastSibling();
  for (const W& p : onTop_)
    if (eng::ui::Widget* w = p.get(); w && w->parent() == root.parent()) w->SetAsLastSibling();
}

void HudPanelQueue::PushUp(eng::ui::Widget* root, int grace) {
  if (!root) return;
  up_.erase(std::remove_if(up_.begin(), up_.end(), [root](const Up& u) { return u.root.get() == root; }), up_.end());
  up_.push_back({root, grace > 0 ? Frame() + grace : -1});
  Raise(*root);
}

void HudPanelQueue::Sync() {
  if (syncing_) return;  // an opener run below may ask for another panel
  syncing_ = true;
  up_.erase(std::remove_if(up_.begin(), up_.end(), [this](const Up& u) { return !Counts(u); }), up_.end());
  // Shown without asking (by an older caller, or by a panel's own rule): up from now, on top.
  for (const W& r : registered_)
    if (eng::ui::Widget* w = r.get(); Shown(w) && !IsUp(w)) PushUp(w, 0);
  while (!Holding() && !waiting_.empty()) {
    Request next = std::move(waiting_.front());
    waiting_.pop_front();
    eng::ui::Widget* root = next.root.get();
    if (!root || Shown(root)) continue;
    if (next.open) next.open();
    // An opener that found its moment gone shows nothing; the next request then has its turn.
    if (Shown(root)) PushUp(root, 0);
  }
  syncing_ = false;
}

void HudPanelQueue::Update() { Sync(); }

bool HudPanelQueue::Open(eng::ui::Widget* root, std::function<void()> open) {
  if (!root) {
    if (open) open();
    return true;
  }
  Sync();
  // Asked again while up: it fills itself again where it stands.
  if (IsUp(root)) {
    if (open) open();
    return true;
  }
  if (IsWaiting(root)) return false;
  if (Holding()) {
    waiting_.push_back({root, std::move(open)});
    return false;
  }
  if (open) open();
  PushUp(root, Shown(root) ? 0 : kOpenGraceFrames);
  return true;
}

void HudPanelQueue::OpenOver(eng::ui::Widget* root, std::function<void()> open) {
  Sync();
  Withdraw(root);
  if (open) open();
  if (root) PushUp(root, Shown(root) ? 0 : kOpenGraceFrames);
}

void HudPanelQueue::Withdraw(eng::ui::Widget* root) {
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [root](const Request& r) { return r.root.get() == root; }),
                 waiting_.end());
}

bool HudPanelQueue::AnyOpen() const {
  for (const Up& u : up_)
    if (Counts(u)) return true;
  for (const W& r : registered_)
    if (Shown(r.get())) return true;
  return false;
}

bool HudPanelQueue::IsWaiting(const eng::ui::Widget* root) const {
  for (const Request& r : waiting_)
    if (r.root.get() == root) return true;
  return false;
}

std::vector<std::string> HudPanelQueue::Waiting() const {
  std::vector<std::string> out;
  for (const Request& r : waiting_)
    if (eng::ui::Widget* w = r.root.get()) out.push_back(w->name);
  return out;
}
