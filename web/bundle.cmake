# Bundles one thread's ES modules (Entry, under web/src) into one minified classic script (Output)
# with esbuild (Esbuild), run from web/ so that nothing of the build's folders reaches the bundle.
# A worker's bundle (Worker set to its file name) is wrapped in a function: run at once in a worker,
# kept in the page as flowshopWorkers[NAME] when a page from file:// loads it to start a worker from
# its source text (src/engine/start.js).
execute_process(COMMAND "${Esbuild}" "${Entry}" --bundle --format=iife --minify --legal-comments=none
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
