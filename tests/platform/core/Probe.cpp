/*
 * Registers Probe's fields and two of its methods under string names, through which scenes,
 * messages and timed calls reach them.
 */
#include "Probe.h"

#include "platform/core/TypeRegistry.h"

namespace ql::test {

QL_REFLECT(Probe) {
  t.field("label", &Probe::label);
  t.field("hits", &Probe::hits);
  t.field("other", &Probe::other);
  t.field("peer", &Probe::peer);
  t.field("list", &Probe::list);
  t.method("hit", &Probe::hit);
  t.method("hitWith", &Probe::hitWith);
}

}  // namespace ql::test
