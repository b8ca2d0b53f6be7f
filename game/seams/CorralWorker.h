#pragma once
// What a corral asks of the barn worker standing in it. A worker component implements this; the
// corral finds it among the components of the body that entered its volume.
class CorralWorker {
 public:
  virtual ~CorralWorker() = default;
  // The slime kind the worker tends.
  virtual int WorkerSlimeType() const = 0;
  // The big slime arrived: start feeding.
  virtual void Shot() = 0;
  // The corral is full of plorts: start vacuuming.
  virtual void Vacuum() = 0;
  // The corral is empty again.
  virtual void Walk() = 0;
  // A plort the worker's vacuum collected.
  virtual void OnPlortCollected() = 0;
};
