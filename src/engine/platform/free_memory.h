#pragma once

namespace engine {

// Hands the heap's free pages back to the system, so that what the program has let go of (a
// maze and its nodes, copies of its textures) stops counting as the process's memory: the
// allocator otherwise keeps them, resident, for allocations to come. A few milliseconds for a
// heap of a few hundred megabytes: for a still screen, not for a frame in motion.
void give_back_free_memory();

}  // namespace engine
