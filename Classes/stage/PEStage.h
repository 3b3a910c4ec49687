// The stage of the programming scene: the rectangle that shows the backdrop and
// the instances of the project's characters, with the layers pen drawings go to.
//
// Exactly one stage exists while the programming scene is open; everybody
// reaches it through getInstance. It holds one reference on every instance in
// its set; the backdrop's instance is named apart and not held. Main thread only.
#pragma once

#include <set>

#include "engine/math/Size.h"
#include "ui/PEClippingLayer.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

class PEInstance;

class PEStage : public PEClippingLayer {
 public:
  // Local z orders of the stage's children.
  static constexpr int kBackdropZ = 0;
  static constexpr int kPenBackZ = 1;
  static constexpr int kSpriteZ = 2;
  static constexpr int kPenFrontZ = 3;

  // The new current stage, autoreleased.
  static PEStage* create(engine::Layer* rootLayer, const engine::Size& size);
  static PEStage* getInstance();

  using PEClippingLayer::init;
  bool init(const engine::Size& size);
  // Called every frame: while running, instances in contact hear "~onHitStay";
  // every instance in the set advances its pose animation.
  void update(float dt) override;

  void setRunning(bool running);
  bool isRunning() const { return _running; }

  // Inserts and holds the instance and moves its sprite onto the sprite layer.
  void addInstance(PEInstance* instance);
  // Erases the instance, detaches its sprite and lets it go.
  void removeInstance(PEInstance* instance);
  bool hasInstance(PEInstance* instance) const { return _instances.count(instance) > 0; }
  const std::set<PEInstance*>& getInstances() const { return _instances; }

  PEInstance* getBackdropInstance() const { return _backdropInstance; }
  void setBackdropInstance(PEInstance* instance) { _backdropInstance = instance; }
  // Shows the node as the backdrop; with fill it is scaled to cover the stage.
  void setBackdrop(engine::Node* node, bool fill);

  engine::Layer* getRootLayer() const { return _rootLayer; }
  engine::Node* getSpriteLayer() const { return _spriteLayer; }
  engine::Node* getBackdropLayer() const { return _backdropLayer; }
  // Made on first request.
  engine::Node* getPenBackLayer();
  engine::Node* getPenFrontLayer();
  // The layers as they are, without making them.
  engine::Node* findPenBackLayer() const { return _penBackLayer; }
  engine::Node* findPenFrontLayer() const { return _penFrontLayer; }

 private:
  explicit PEStage(engine::Layer* rootLayer) : _rootLayer(rootLayer) {}
  ~PEStage() override;

  engine::Node* makeLayer(int z);

  PEInstance* _backdropInstance = nullptr;
  std::set<PEInstance*> _instances;
  engine::Layer* _rootLayer;
  engine::Node* _spriteLayer = nullptr;
  engine::Node* _backdropLayer = nullptr;
  engine::Node* _penBackLayer = nullptr;
  engine::Node* _penFrontLayer = nullptr;
  bool _running = false;
};
