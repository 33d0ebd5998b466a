#pragma once
// Components that want trigger events implement this next to Component. Both sides hear them:
// the trigger's own object is told about the body that entered, and that body's object about the
// trigger. Events arrive in the frame's input phase, before Update.
namespace ql {

class Collider;

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace ql
