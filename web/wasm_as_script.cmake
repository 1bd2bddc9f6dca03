# Writes a WebAssembly module as a script that sets window.<NAME> (wwCoreWasmBase64 unless told
# otherwise) to its bytes in base64, for a page opened from the disk: browsers refuse file://
# fetches, but still run a script beside the page.
# cmake -DWASM=wwcore.wasm -DOUTPUT=wwcore-wasm.js [-DNAME=wwCoreWasmBase64] -P wasm_as_script.cmake
if(NOT NAME)
  set(NAME wwCoreWasmBase64)
endif()
execute_process(COMMAND base64 -w0 ${WASM} OUTPUT_VARIABLE encoded COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${OUTPUT} "window.${NAME} = '${encoded}';\n")
