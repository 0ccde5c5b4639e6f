#pragma once
// One place that picks the coroutine header: the desktop library has <coroutine>, the browser
// toolchain's library only <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tb::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tb::coro
#else
#include <experimental/coroutine>
namespace tb::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tb::coro
#endif
