#include "engine/render/LineRenderer.h"

#include <cmath>

namespace eng {

void LineRenderer::Awake() {
  auto* r = gameObject().GetComponent<Renderable>();
  if (!r) r = gameObject().AddComponent<Renderable>();
  r->shape = Renderable::Shape::Line;
  r->color = color;
  // A unit of length along z, stretched by the transform to the line's length.
  r->size = {width, width, 1};
  r->offset = {};
  r->castShadow = false;
}

void LineRenderer::SetPositions(Vec3 start, Vec3 end) {
  start_ = start;
  end_ = end;
  Transform& t = transform();
  Vec3 along = end - start;
  float length = along.Length();
  t.SetPosition((start + end) * 0.5f);
  // A line of no length keeps its last heading instead of turning to a default one.
  if (length > 1e-5f) t.SetRotation(Quat::LookRotation(along, std::abs(along.Normalized().y) > 0.99f ? Vec3::Forward() : Vec3::Up()));
  t.localScale = {1, 1, length > 1e-5f ? length : 1e-5f};
}

}  // namespace eng
