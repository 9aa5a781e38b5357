// An operator new that fails on demand, for tests of what running out of
// memory does. Include it in exactly one file of a test program: it replaces
// the program's global operator new and delete, the nothrow forms included
// (they return nullptr where the others throw).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace failing_allocator {

// Allocations left before one fails; -1: none fails. Only that one fails.
inline std::atomic<long> untilFailure{-1};
// Allocations made so far, to size a search over every one.
inline std::atomic<long> made{0};

}  // namespace failing_allocator

// operator delete releases with free what operator new took with malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  failing_allocator::made.fetch_add(1);
  if (failing_allocator::untilFailure.load() >= 0 && failing_allocator::untilFailure.fetch_sub(1) == 0) {
    throw std::bad_alloc();
  }
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

#pragma GCC diagnostic pop
