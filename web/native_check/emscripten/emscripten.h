#pragma once

// Ours, not emscripten's: a stand-in for the one header of emscripten that web/bindings.cpp
// includes, so that the door also compiles natively, where the warnings (as errors) and
// clang-tidy see it as they see the core. Its one macro keeps a call in the output, as the
// real one keeps it exported.
#define EMSCRIPTEN_KEEPALIVE __attribute__((used))
