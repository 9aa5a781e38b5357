// Replaces the game's generator with a fixed list of values for as long as it lives.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

struct StubGenerator {
  std::shared_ptr<std::vector<double>> values = std::make_shared<std::vector<double>>();
  std::shared_ptr<size_t> next = std::make_shared<size_t>(0);

  explicit StubGenerator(std::vector<double> list) {
    *values = std::move(list);
    auto v = values;
    auto n = next;
    testSetRandomSource([v, n]() { return (*v)[(*n)++ % v->size()]; });
  }
  ~StubGenerator() { testSetRandomSource({}); }
  StubGenerator(const StubGenerator&) = delete;
  StubGenerator& operator=(const StubGenerator&) = delete;
  size_t drawn() const { return *next; }
};
