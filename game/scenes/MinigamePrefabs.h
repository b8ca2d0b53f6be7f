#pragma once
#include <string>

namespace eng {
class GameObject;
class World;
}  // namespace eng
class GameController;

// The special slime a plot carries ("RockSlime", "FireflySlime", "BunnySlime"), built inactive
// under the plot: the slime with its walking agent, its animations, its sign and the volume that
// notices the player. Null for a name that is none of the three.
eng::GameObject* BuildMinigameSlime(eng::World& w, eng::GameObject& plot, const std::string& kind,
                                    const std::string& id, GameController& gc);
// The carrots of the firefly gun and the bunny's cloud, on the world controller.
void AttachMinigameTemplates(GameController& gc);
