// A call of a core's C function, as the page's core and the reader's module both take them:
// 'text' goes in as UTF-8 bytes in the module's memory and their count, 'bytes' (a Uint8Array or
// any array of bytes) as they are with their count, 'number' as it is; 'language' is no
// argument of the caller's but `language()`, as a text. Every call answers with text. This
// module imports nothing, so that the reader's worker can take it without the page's words.
//
// The module's C function ww_<name>: the texts are copied into memory of their own for the call
// and freed after it; the answer is copied out before anything else can call the module.
export function callOf(module, name, kinds, language) {
  const call = module[`_ww_${name}`];
  return (...given) => {
    const copies = [];
    const args = kinds.map((kind, i) => (kind === 'language' ? language() : given[i]));
    try {
      const values = kinds.flatMap((kind, i) => {
        if (kind === 'number') {
          return [args[i]];
        }
        const text = kind === 'bytes' ? null : String(args[i]);
        const size = text === null ? args[i].length : module.lengthBytesUTF8(text);
        const at = module._malloc(size + 1);
        if (at === 0) {
          // Writing through a null pointer would overwrite the core's own memory.
          throw new RangeError(`the module has no room for ${size} bytes`);
        }
        copies.push(at);
        if (text === null) {
          module.writeArrayToMemory(args[i], at);
        } else {
          module.stringToUTF8(text, at, size + 1);
        }
        return [at, size];
      });
      return module.UTF8ToString(call(...values));
    } finally {
      copies.forEach((at) => module._free(at));
    }
  };
}
