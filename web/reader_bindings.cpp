// The door of the page's reader of pictures: a module of its own (wwreader.wasm), which the page
// loads only when a player asks to read a photo, in a worker, so that a first visit carries none
// of it and a reading never holds the page up. As in bindings.cpp, every call takes bytes and
// text and answers JSON text, each one line into src/json, where the records are built and
// tested natively.
#include <cstddef>
#include <emscripten/emscripten.h>

#include "answer.h"
#include "json/page_reading_json.h"

using ww::web::Answer;

// The pixels come as the RGBA bytes a canvas gives (four a pixel) with their count; each text
// as its UTF-8 bytes and their count.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ww_read(const char* rgba, std::size_t rgbaSize, int width,
                                         int height, const char* frame, std::size_t frameSize,
                                         const char* templates, std::size_t templatesSize) {
  return Answer(ww::PageReadingText({rgba, rgbaSize}, width, height, {frame, frameSize},
                                    {templates, templatesSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_learn(const char* rgba, std::size_t rgbaSize, int width,
                                          int height, const char* frame, std::size_t frameSize,
                                          const char* templates, std::size_t templatesSize,
                                          const char* password, std::size_t passwordSize) {
  return Answer(ww::LearnedTemplatesText({rgba, rgbaSize}, width, height, {frame, frameSize},
                                         {templates, templatesSize}, {password, passwordSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_checkTemplates(const char* stored, std::size_t storedSize) {
  return Answer(ww::TemplatesCheckText({stored, storedSize}));
}

}  // extern "C"
