/*
 * Gives tests a component whose callbacks leave a trace that can be compared as text. Lifecycle
 * callbacks and hit go through note, which joins the label, a dot and the callback's name into one
 * journal line.
 */
#pragma once
// A component that writes what the engine does to it into a shared journal.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace ql::test {

struct Journal {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
  int count(const std::string& s) const {
    int n = 0;
    // The comparison adds 1 or 0, so only whole lines such as "p.Start" count.
    for (auto& l : lines) n += l == s;
    return n;
  }
};

class Probe : public Component {
 public:
  std::string label = "p";
  int hits = 0;
  Ref<GameObject> other;
  Ref<Probe> peer;
  std::vector<Ref<GameObject>> list;
  // Not owned and not registered as a field, so a copied Probe starts without one and records
  // nothing until it is set.
  Journal* journal = nullptr;

  void note(const std::string& what) {
    if (journal) journal->add(label + "." + what);
  }
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override { note("Update"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  void hit() {
    ++hits;
    note("hit");
  }
  void hitWith(int n) { hits += n; }
};

}  // namespace ql::test
