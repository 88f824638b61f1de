# Bundles one thread's ES modules (Entry, under web/src) into one minified classic script (Output)
# with esbuild (Esbuild), bare imports found in NodeModules, run from web/ so that nothing of the
# build's folders reaches the bundle.
# A worker's bundle (Worker set to its file name) is wrapped in a function: run at once in a worker,
# kept in the page as flowshopWorkers[NAME] when a page from file:// loads it to start a worker from
# its source text (src/engine/start.js).
# A bare import (Papa Parse) is found in NodeModules when no node_modules lies above the module, and
# the licences of what is bundled stay, at the bundle's end.
# A bundle whose exports the page takes (GlobalName set) keeps them in that global.
set(Global)
if(GlobalName)
  set(Global "--global-name=${GlobalName}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "NODE_PATH=${NodeModules}"
    "${Esbuild}" "${Entry}" --bundle --format=iife ${Global} --minify --legal-comments=eof
    --log-level=warning "--outfile=${Output}.part"
  WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}" RESULT_VARIABLE Failed)
if(Failed)
  message(FATAL_ERROR "esbuild could not bundle ${Entry}")
endif()
file(READ "${Output}.part" Bundle)
file(REMOVE "${Output}.part")
if(Worker)
  set(Bundle "(function(code){if(typeof WorkerGlobalScope!==\"undefined\")code();else(self.flowshopWorkers=self.flowshopWorkers||{})[\"${Worker}\"]=code})(function(){\n${Bundle}});\n")
endif()
file(WRITE "${Output}" "${Bundle}")
