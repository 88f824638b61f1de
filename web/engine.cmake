# Puts the loader emcc wrote (Core) into the engine's function (Template) as Output.
file(READ "${Core}" FLOWSHOP_CORE)
configure_file("${Template}" "${Output}" @ONLY)
