#pragma once

#include <cstdint>
#include <random>

namespace quillorn {

// Uniform integers for the maze generator; tests inject fixed or recording sources.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform integer in [0, n), n >= 1.
  virtual int next_below(int n) = 0;
};

// The game's one source per run: seeded once from the system's entropy, never reseeded.
class EntropySeededSource : public RandomSource {
 public:
  EntropySeededSource() : generator_(std::random_device{}()) {}
  // The same maze every run, for benchmarks that compare one view with itself.
  explicit EntropySeededSource(std::uint32_t seed) : generator_(seed) {}
  int next_below(int n) override {
    return std::uniform_int_distribution<int>(0, n - 1)(generator_);
  }

 private:
  std::mt19937 generator_;
};

}  // namespace quillorn
