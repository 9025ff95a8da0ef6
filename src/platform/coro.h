#pragma once
// The one place that includes the coroutine header. g++ 12 and clang with
// libstdc++ have <coroutine>; clang 14 with libc++ only has the experimental one.
#if __has_include(<coroutine>) && !defined(TAPFALL_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace corons = std;
#else
#include <experimental/coroutine>
namespace corons = std::experimental;
#endif
