// The host calls of platform_web.cpp, passed on to Module.host (supplied by the page's worker or
// by node), and the return address that tells one failing statement from another.
mergeInto(LibraryManager.library, {
  HostOpenStdOutput: function(IsConsole) {
    HEAP8[IsConsole] = Module['host'].isConsole() ? 1 : 0;
    return 0;
  },
  // The host answers a file handle (never 0 to 2) or minus the code.
  HostOpen: function(Name, Handle) {
    var Answer = Module['host'].open(UTF8ToString(Name));
    if (Answer < 0) return -Answer;
    HEAP32[Handle >> 2] = Answer;
    return 0;
  },
  HostRead: function(Handle, Into, Size) {
    return Module['host'].read(Handle, HEAPU8.subarray(Into, Into + Size));
  },
  HostClose: function(Handle) {
    return Module['host'].close(Handle);
  },
  HostWrite: function(Handle, Bytes, Size) {
    return Module['host'].write(Handle, HEAPU8.subarray(Bytes, Bytes + Size));
  },
  // Thrown through every WebAssembly frame; the engine's Run catches it and answers the status.
  HostEnd: function(Status) {
    throw {flowshopStatus: Status};
  },
  // The engines of node and chromium (and Firefox) name each WebAssembly frame of a stack trace
  // with its byte offset in the module: for a frame that called out, the offset of that call.
  // Frame 0 is the caller of this function, frame 1 its caller, and so on.
  emscripten_return_address__deps: [],
  emscripten_return_address: function(Level) {
    var Places = [];
    String(new Error().stack).replace(/wasm-function\[\d+\]:0x([0-9a-f]+)/g, function(Frame, Hex) {
      Places.push(parseInt(Hex, 16));
    });
    return Places[Level + 1] || 0;
  },
});
