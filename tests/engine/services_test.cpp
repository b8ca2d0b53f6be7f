/*
 * Checks the registry through which a world hands out implementations of an interface, here called
 * a seam. Providers come in as components, as scoped tokens or as shared pointers, and the newest
 * live one answers. When it goes, an older live one takes over, and with none left the seam's null
 * form replies. The free Service call asks the current world, so several tests depend on which
 * world is alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"

using namespace eng;

namespace {
// A seam whose base class is its own null form.
struct Greeter {
  virtual ~Greeter() = default;
  virtual std::string Greet() { return "nobody"; }
};

// A seam with an abstract interface and a separate null form.
struct Ads {
  struct Null;
  virtual ~Ads() = default;
  virtual bool Ready() const = 0;
};
// Ads is abstract and cannot answer by itself, so Get falls back on this nested type. Greeter has
// no such type and its base class is used directly.
struct Ads::Null final : Ads {
  bool Ready() const override { return false; }
};

struct GreeterPart : Component, Greeter {
  std::string name;
  explicit GreeterPart(std::string n) : name(std::move(n)) {}
  // Provides itself while it is being added, so it answers with no frame run. It never withdraws;
  // the registry has to notice when the component is destroyed.
  void Awake() override { gameObject().world().services().Provide<Greeter>(*this); }
  std::string Greet() override { return name; }
};

struct FixedGreeter : Greeter {
  std::string text;
  explicit FixedGreeter(std::string t) : text(std::move(t)) {}
  std::string Greet() override { return text; }
};

struct ReadyAds : Ads {
  bool Ready() const override { return true; }
};
}  // namespace

TEST(Services, AnUnservedSeamAnswersWithItsNullForm) {
  World w;
  EXPECT_EQ(w.services().Get<Greeter>().Greet(), "nobody");
  EXPECT_FALSE(w.services().Get<Ads>().Ready());
  // The null form does not count as a provider: Get still gives an object, while Has and Find
  // report that nobody serves the seam.
  EXPECT_FALSE(w.services().Has<Ads>());
  EXPECT_EQ(w.services().Find<Ads>(), nullptr);
}

TEST(Services, AComponentServesUntilItsObjectIsDestroyed) {
  World w;
  auto* o = w.CreateObject("part");
  o->AddComponent<GreeterPart>("part");
  EXPECT_EQ(Service<Greeter>().Greet(), "part");
  w.Destroy(o);
  EXPECT_EQ(Service<Greeter>().Greet(), "part");  // destroys are deferred to the end of the frame
  w.Frame(0.02f);
  EXPECT_EQ(Service<Greeter>().Greet(), "nobody");
  EXPECT_FALSE(w.services().Has<Greeter>());
}

TEST(Services, TheNewestLiveProviderAnswersAndTheOlderOneReturnsWhenItGoes) {
  World w;
  auto* base = w.CreateObject("base");
  base->AddComponent<GreeterPart>("base");
  auto* over = w.CreateObject("over");
  over->AddComponent<GreeterPart>("over");
  EXPECT_EQ(Service<Greeter>().Greet(), "over");
  w.DestroyImmediate(over);
  EXPECT_EQ(Service<Greeter>().Greet(), "base");
  // An older provider that died while shadowed is not brought back.
  auto* top = w.CreateObject("top");
  top->AddComponent<GreeterPart>("top");
  // The base goes first while top hides it, so removing top must not uncover a dead provider.
  w.DestroyImmediate(base);
  w.DestroyImmediate(top);
  EXPECT_EQ(Service<Greeter>().Greet(), "nobody");
}

TEST(Services, ScopedAndOwnedProvidersFollowTheirOwners) {
  World w;
  auto owned = std::make_shared<FixedGreeter>("owned");
  std::weak_ptr<FixedGreeter> watch = owned;
  // The pointer is moved in, leaving the registry as the only owner; the weak pointer can then
  // tell when it lets go.
  w.services().Provide<Greeter>(std::move(owned));
  {
    FixedGreeter scoped("scoped");
    // Declared after the object it serves, so the token withdraws before that object is destroyed.
    auto token = w.services().ProvideScoped<Greeter>(scoped);
    EXPECT_EQ(Service<Greeter>().Greet(), "scoped");
    ServiceToken moved = std::move(token);  // the moved-from token withdraws nothing
    EXPECT_EQ(Service<Greeter>().Greet(), "scoped");
  }
  EXPECT_EQ(Service<Greeter>().Greet(), "owned");
  // The locked pointer is a temporary that ends with this statement, so the object can be gone by
  // the check below.
  w.services().Withdraw<Greeter>(*watch.lock());
  EXPECT_EQ(Service<Greeter>().Greet(), "nobody");
  EXPECT_TRUE(watch.expired());
}

TEST(Services, EachWorldHasItsOwnSeams) {
  ReadyAds ready;
  // Declared outside the block so that it survives the world that issued it.
  ServiceToken outlives;
  {
    World first;
    outlives = first.services().ProvideScoped<Ads>(ready);
    EXPECT_TRUE(Service<Ads>().Ready());
    {
      World second;  // current while it lives
      EXPECT_FALSE(Service<Ads>().Ready());
    }
    // The end of the second world makes the first one current again, with its provider still in
    // place.
    EXPECT_TRUE(Service<Ads>().Ready());
  }
  outlives.Release();  // after its world is gone: nothing to withdraw, nothing to touch
}

TEST(Services, ProvidingTheSameImplementationAgainListsItOnce) {
  World w;
  FixedGreeter a("a"), b("b");
  auto ta = w.services().ProvideScoped<Greeter>(a);
  auto tb = w.services().ProvideScoped<Greeter>(b);
  // The object lives on the stack, so the deleter does nothing.
  w.services().Provide<Greeter>(std::shared_ptr<Greeter>(&a, [](Greeter*) {}));  // a again, now newest
  EXPECT_EQ(Service<Greeter>().Greet(), "a");
  // One call removes a for good. Had the second Provide added another entry, a would still answer
  // here instead of b.
  w.services().Withdraw<Greeter>(a);
  EXPECT_EQ(Service<Greeter>().Greet(), "b");
}
