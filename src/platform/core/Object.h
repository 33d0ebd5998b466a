#pragma once
// Base of everything a scene owns (game objects and components). It carries the life token that
// weak references watch: when the object is freed the token goes with it and every Ref reads empty.
#include <memory>

namespace ql {

struct LifeToken {};

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<LifeToken> lifeToken() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace ql
