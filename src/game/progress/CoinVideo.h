#pragma once
// The rewarded video the wallet offers for coins. The rewards side (the ads manager) installs
// it; the wallet only asks whether one is ready and starts it. Nothing installed, no video is
// ever ready.
namespace ql {

struct CoinVideo {
  using Ready = bool (*)();
  using Show = void (*)();
  static inline Ready ready = nullptr;
  static inline Show show = nullptr;

  static bool isReady() { return ready && ready(); }
};

}  // namespace ql
