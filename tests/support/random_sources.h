#pragma once

#include <random>
#include <vector>

#include "quillorn/random_source.h"

namespace testing_support {

// Always answers the same number (clamped into range).
class FixedSource : public quillorn::RandomSource {
 public:
  explicit FixedSource(int value) : value_(value) {}
  int next_below(int n) override { return value_ < n ? value_ : n - 1; }

 private:
  int value_;
};

// Answers from a seeded generator and records the bound of every draw.
class RecordingSource : public quillorn::RandomSource {
 public:
  explicit RecordingSource(unsigned seed = 1) : generator_(seed) {}
  int next_below(int n) override {
    bounds.push_back(n);
    return std::uniform_int_distribution<int>(0, n - 1)(generator_);
  }
  std::vector<int> bounds;

 private:
  std::mt19937 generator_;
};

// Plays back a script of answers, then zeros.
class ScriptedSource : public quillorn::RandomSource {
 public:
  explicit ScriptedSource(std::vector<int> script) : script_(std::move(script)) {}
  int next_below(int) override { return next_ < script_.size() ? script_[next_++] : 0; }

 private:
  std::vector<int> script_;
  std::size_t next_ = 0;
};

}  // namespace testing_support
