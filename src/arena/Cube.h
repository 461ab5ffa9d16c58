// A block of a stage that shatters when struck hard: it watches its own rigid body, and when the
// body's velocity jumps it splits into smaller pieces that fall without colliding and are removed
// once they have dropped below -5. It shatters too when the floor part it stands on sinks away
// (a crumbling stage), so that no cube is left hanging in the air. It also offers a
// fly-out-and-return show motion, a delayed colour change and answer and bonus markers for
// stage scenes.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace plat {
class Collider;
class MeshRenderer;
class RigidBody;
}

namespace arena {

class Stage;

enum class CubeType { normal = 0, die = 1, broken = 2 };

class Cube : public plat::Component {
  BRAWLER_COMPONENT(Cube)
 public:
  static constexpr float kBreakSpeedJump = 4;   // a velocity change above this breaks the cube
  static constexpr float kMovingSpeed = 0.5f;   // CheckBroken: the cube is moving
  static constexpr float kRemoveHeight = -5;    // broken pieces below this are removed
  static constexpr float kPieceScale = 0.3f;
  static constexpr float kStep = 0.016666f;     // show motion step
  static constexpr float kFloorSinkToBreak = 0.5f;  // the floor below dropped this far: it breaks
  static constexpr float kFloorLookDown = 5;        // how far below the cube its floor is looked for

  CubeType type = CubeType::normal;
  int breakAmount = 1;
  bool broken = false;
  bool destroyStart = false;
  glm::vec3 vel{0};
  glm::vec4 finishColor{1};
  glm::vec4 currentColor{1};
  bool isAnswerCube = false;
  bool isFeverGold = false;
  plat::Ref<Stage> stage;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void LateUpdate() override;

  void SetBroken() { broken = true; }
  bool IsBroken() const { return broken; }
  const glm::vec4& GetFinishColor() const { return finishColor; }
  const glm::vec4& GetCurrentColor() const { return currentColor; }
  void SetFinishColor(const glm::vec4& c) { finishColor = c; }
  void SetColor(const glm::vec4& c) { currentColor = c; }
  void SetAnswerCube() { isAnswerCube = true; }
  bool IsAnswerCube() const { return isAnswerCube; }
  void SetFeverGold() { isFeverGold = true; }
  bool IsFeverGold() const { return isFeverGold; }
  void SetStage(Stage* s);

  // Broken, or moving at 0.5 or more.
  bool CheckBroken() const;
  // Breaks now unless already broken, with a light haptic tap when the player allows vibration.
  void StartBroken();
  // Whole and still again (a cube that was not destroyed).
  void Reset();
  // Shows the cube and starts its fly-out-and-return motion.
  void LoadStage();
  // After time × 0.1 seconds the cube stands for its finish colour.
  void ShowFinishColor(float time);

 private:
  plat::RigidBody* body() const;
  void Break();
  // Finds the floor part below on the first call; breaks once that part has sunk away from it.
  void WatchFloor();
  // Makes this cube (or a copy of it) a falling piece: smaller, thrown, on the "Broken" layer.
  void MakePiece(plat::GameObject* o, const glm::vec3& scale);
  plat::Routine ShowMotion();
  plat::Routine FinishColorLater(float seconds);

  bool floorLooked_ = false;
  plat::Ref<plat::GameObject> floorBelow_;
  float floorHeight_ = 0;  // that part's height when it was found
};

}  // namespace arena
