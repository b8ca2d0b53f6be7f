#pragma once
namespace eng {
struct Prefab;
}

// The templates of one slime kind: its big slime, small slime and plort.
struct SlimeKindTemplates {
  const eng::Prefab* slime1 = nullptr;
  const eng::Prefab* slime4 = nullptr;
  const eng::Prefab* plort = nullptr;
};
// Where the ranch finds a kind's templates: the scene's prefab module serves this seam; without
// it a kind has no templates and nothing is spawned.
class SlimeTemplateSource {
 public:
  virtual ~SlimeTemplateSource() = default;
  virtual SlimeKindTemplates Templates(int slimeId) const { return {}; }
};
SlimeKindTemplates SlimeTemplates(int slimeId);
