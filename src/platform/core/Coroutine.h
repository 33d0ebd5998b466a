#pragma once
// The coroutine library under one name: the standard header where the compiler ships it, the
// older experimental one where it does not yet (the web toolchain's libc++).
#if __has_include(<coroutine>)
#include <coroutine>
namespace ql::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ql::co
#else
#include <experimental/coroutine>
namespace ql::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ql::co
#endif
