/*
 * Chooses between two poses by distance and writes position, rotation and the arrow's local turn
 * straight into the caller's objects.
 */
#include "game/player/GuidePointer.h"

void PlaceGuidePointer(eng::Transform& pointer, eng::GameObject* arrow, eng::Vec3 player, eng::Vec3 target, float near,
                       float hover, float look, const eng::Quat& horizontalAngle, eng::Vec3& direction) {
  const eng::Vec3 up{0, 1, 0};
  if ((target - player).Length() < near) {
    pointer.SetPosition(target + up * hover);
    pointer.SetRotation(eng::Quat::Identity());
    if (arrow) arrow->transform.localRotation = eng::Quat::Identity();
    return;
  }
  // With a positive `near`, the two points are apart here, so `Normalized()` gets no zero vector.
  direction = target - player;
  pointer.SetPosition(player + up + direction.Normalized() * 2.f);
  pointer.LookAt(target + up * look);
  if (arrow) arrow->transform.localRotation = horizontalAngle;
}
