# Puts the loader emcc wrote (Core) and the function that reads its WebAssembly (wasm-bytes.js.in) into
# the engine's function (Template), minified by esbuild (Esbuild) and packed by node (Node) with
# pack-engine.mjs, as Output.
file(READ "${Core}" FLOWSHOP_CORE)
file(READ "${CMAKE_CURRENT_LIST_DIR}/wasm-bytes.js.in" WasmBytes)
string(APPEND FLOWSHOP_CORE "${WasmBytes}")
configure_file("${Template}" "${Output}.part.js" @ONLY)
# The WebAssembly's characters are UTF-8 as they are (--charset=utf8), not escaped.
execute_process(COMMAND "${Esbuild}" "${Output}.part.js" --minify --charset=utf8 --legal-comments=eof
    --log-level=warning "--outfile=${Output}.min.js" RESULT_VARIABLE Failed)
if(Failed)
  message(FATAL_ERROR "esbuild could not minify ${Output}")
endif()
execute_process(COMMAND "${Node}" "${CMAKE_CURRENT_LIST_DIR}/pack-engine.mjs" "${Output}.min.js" "${Output}"
  RESULT_VARIABLE Failed)
if(Failed)
  message(FATAL_ERROR "pack-engine.mjs could not pack ${Output}")
endif()
file(REMOVE "${Output}.part.js" "${Output}.min.js")
