#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class World;

namespace services_detail {
inline size_t NextTypeIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}
// A dense number per interface type, so a lookup is an index, not a search by name.
template <class I>
size_t TypeIndex() {
  static const size_t index = NextTypeIndex();
  return index;
}
template <class I>
std::shared_ptr<I> MakeNull() {
  if constexpr (requires { typename I::Null; }) return std::make_shared<typename I::Null>();
  else return std::make_shared<I>();
}
}  // namespace services_detail

class Services;

// Keeps a service provided while it lives; the service is withdrawn when the token goes away.
// Safe to outlive the registry.
class ServiceToken {
 public:
  ServiceToken() = default;
  ServiceToken(ServiceToken&& o) noexcept { *this = std::move(o); }
  ServiceToken& operator=(ServiceToken&& o) noexcept;
  ServiceToken(const ServiceToken&) = delete;
  ServiceToken& operator=(const ServiceToken&) = delete;
  ~ServiceToken() { Release(); }
  void Release();

 private:
  friend class Services;
  struct Alive;
  ServiceToken(std::weak_ptr<Alive> alive, Services* registry, uint64_t serial)
      : alive_(std::move(alive)), registry_(registry), serial_(serial) {}
  std::weak_ptr<Alive> alive_;
  Services* registry_ = nullptr;
  uint64_t serial_ = 0;
};

// The typed service registry of one world. Each seam is an interface type; `Get<I>()` answers
// with the newest live provider, or with the interface's null form (`I::Null` when it names one,
// else `I` itself), so a call on a seam nobody serves is always safe and honest.
//
// A provider lives as long as what owns it: a component (dropped when that component is
// destroyed, e.g. with its scene), a token, or the registry itself (platform services made by
// the shell). Nothing is global, so a new world starts with every seam at its null form.
// Main thread only: results from other threads come in through the frame's work queue.
class Services {
 public:
  explicit Services(World& world);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // `impl` serves I until `owner` is destroyed (or withdraws it).
  template <class I>
  void Provide(Component& owner, I& impl) {
    Add(services_detail::TypeIndex<I>(), &impl, OwnerOf(owner), nullptr, 0);
  }
  // The usual case: a component that implements the interface itself.
  template <class I, class C>
    requires std::is_base_of_v<Component, C>
  void Provide(C& component) {
    Provide<I>(static_cast<Component&>(component), static_cast<I&>(component));
  }
  // Owned by the registry; serves until withdrawn, replaced by a newer provider or the world ends.
  template <class I>
  void Provide(std::shared_ptr<I> impl) {
    I* raw = impl.get();
    Add(services_detail::TypeIndex<I>(), raw, ObjectId{}, std::shared_ptr<void>(std::move(impl)), 0);
  }
  // Serves while the returned token lives (tests, shells, scoped overrides).
  template <class I>
  [[nodiscard]] ServiceToken ProvideScoped(I& impl) {
    uint64_t serial = ++nextSerial_;
    Add(services_detail::TypeIndex<I>(), &impl, ObjectId{}, nullptr, serial);
    return ServiceToken(alive_, this, serial);
  }
  template <class I>
  void Withdraw(const I& impl) {
    Remove(services_detail::TypeIndex<I>(), &impl);
  }

  template <class I>
  I& Get() {
    size_t type = services_detail::TypeIndex<I>();
    if (void* p = Find(type)) return *static_cast<I*>(p);
    return Null<I>(type);
  }
  // Whether anything but the null form serves I.
  template <class I>
  bool Has() {
    return Find(services_detail::TypeIndex<I>()) != nullptr;
  }
  // The provider, or null: for callers whose behaviour differs when nobody serves the seam.
  template <class I>
  I* Find() {
    return static_cast<I*>(Find(services_detail::TypeIndex<I>()));
  }

 private:
  friend class ServiceToken;
  struct Entry {
    void* impl = nullptr;
    ObjectId owner{};              // a component owner, checked for life at each lookup
    std::shared_ptr<void> owned;   // set when the registry owns the provider
    uint64_t serial = 0;           // set when a token keeps the provider
  };
  struct Slot {
    std::vector<Entry> providers;  // oldest first; the last live one answers
    std::shared_ptr<void> null;
  };

  ObjectId OwnerOf(Component& owner) const;
  void Add(size_t type, void* impl, ObjectId owner, std::shared_ptr<void> owned, uint64_t serial);
  void Remove(size_t type, const void* impl);
  void RemoveSerial(uint64_t serial);
  void* Find(size_t type);
  Slot& SlotOf(size_t type);
  template <class I>
  I& Null(size_t type) {
    static_assert(!std::is_base_of_v<Component, I>, "a scene object has no null form: use Find");
    Slot& s = SlotOf(type);
    if (!s.null) s.null = services_detail::MakeNull<I>();
    return *static_cast<I*>(s.null.get());
  }

  World& world_;
  std::vector<Slot> slots_;
  uint64_t nextSerial_ = 0;
  std::shared_ptr<ServiceToken::Alive> alive_;
};

struct ServiceToken::Alive {};

}  // namespace eng
