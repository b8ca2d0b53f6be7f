/*
 * Keeps a list of providers per interface type, in a slot indexed by the type's number, and
 * answers lookups from the back of that list. Adding appends, so the newest provider wins, and
 * withdrawing it lets the one before it answer again.
 */
#include "engine/core/Services.h"

#include <algorithm>

#include "engine/core/World.h"

namespace eng {

ServiceToken& ServiceToken::operator=(ServiceToken&& o) noexcept {
  if (this != &o) {
    Release();
    alive_ = std::move(o.alive_);
    registry_ = o.registry_;
    serial_ = o.serial_;
    o.registry_ = nullptr;
    o.serial_ = 0;
  }
  return *this;
}

void ServiceToken::Release() {
  // Once alive_ has expired the registry is gone and registry_ dangles, so it must not be
  // followed; serial 0 marks a token that holds nothing.
  if (serial_ && !alive_.expired()) registry_->RemoveSerial(serial_);
  alive_.reset();
  registry_ = nullptr;
  serial_ = 0;
}

Services::Services(World& world) : world_(world), alive_(std::make_shared<ServiceToken::Alive>()) {}

Services::~Services() = default;

ObjectId Services::OwnerOf(Component& owner) const { return owner.id(); }

Services::Slot& Services::SlotOf(size_t type) {
  // Type 5 with three slots grows the vector to six, which can move the slots and invalidate a
  // Slot reference taken earlier.
  if (type >= slots_.size()) slots_.resize(type + 1);
  return slots_[type];
}

void Services::Add(size_t type, void* impl, ObjectId owner, std::shared_ptr<void> owned, uint64_t serial) {
  if (!impl) return;
  auto& list = SlotOf(type).providers;
  // Providing again moves the provider to the front instead of listing it twice.
  std::erase_if(list, [impl](const Entry& e) { return e.impl == impl; });
  list.push_back({impl, owner, std::move(owned), serial});
}

void Services::Remove(size_t type, const void* impl) {
  if (type >= slots_.size()) return;
  std::erase_if(slots_[type].providers, [impl](const Entry& e) { return e.impl == impl; });
}

void Services::RemoveSerial(uint64_t serial) {
  // Providers added without a token all share serial 0, so only a nonzero serial may be passed.
  for (auto& s : slots_) std::erase_if(s.providers, [serial](const Entry& e) { return e.serial == serial; });
}

void* Services::Find(size_t type) {
  if (type >= slots_.size()) return nullptr;
  auto& list = slots_[type].providers;
  // Providers whose component is gone are dropped here, so no one has to withdraw them by hand.
  while (!list.empty()) {
    const Entry& e = list.back();
    // Entries without an owner stay until withdrawn. A dead provider beneath a live one remains
    // listed until it reaches the back.
    if (!e.owner || world_.IsAlive(e.owner)) return e.impl;
    list.pop_back();
  }
  return nullptr;
}

}  // namespace eng
