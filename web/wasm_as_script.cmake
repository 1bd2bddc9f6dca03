# Writes the WebAssembly module as a script that sets window.wwCoreWasmBase64, for a page opened
# from the disk: browsers refuse file:// fetches, but still run a script beside the page.
# cmake -DWASM=wwcore.wasm -DOUTPUT=wwcore-wasm.js -P wasm_as_script.cmake
execute_process(COMMAND base64 -w0 ${WASM} OUTPUT_VARIABLE encoded COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${OUTPUT} "window.wwCoreWasmBase64 = '${encoded}';\n")
