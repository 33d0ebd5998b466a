#pragma once

namespace ql {

// What a load asks the network for. The game only ever builds an empty one, so it carries
// nothing yet; keywords or targeting would go here.
class AdRequest {
 public:
  class Builder {
   public:
    AdRequest build() const { return AdRequest{}; }
  };

 private:
  AdRequest() = default;
};

}  // namespace ql
