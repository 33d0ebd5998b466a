#include "KitFixture.h"

namespace ql {
QL_REFLECT(TestAgent) { reflectNpcAgentFields(t); }
}  // namespace ql
