// The host calls of platform_web.cpp, passed on to Module.host (supplied by the page's worker or
// by node), the run's figures that host_web.cpp hands to the host, and the return address that
// tells one failing statement from another.
mergeInto(LibraryManager.library, {
  HostOpenStdOutput: function (IsConsole) {
    HEAP8[IsConsole] = Module['host'].isConsole() ? 1 : 0;
    return 0;
  },
  // The host answers a file handle (never 0 to 2) or minus the code.
  HostOpen: function (Name, Handle) {
    var Answer = Module['host'].open(UTF8ToString(Name));
    if (Answer < 0) return -Answer;
    HEAP32[Handle >> 2] = Answer;
    return 0;
  },
  HostRead: function (Handle, Into, Size) {
    return Module['host'].read(Handle, HEAPU8.subarray(Into, Into + Size));
  },
  HostClose: function (Handle) {
    return Module['host'].close(Handle);
  },
  HostWrite: function (Handle, Bytes, Size) {
    return Module['host'].write(Handle, HEAPU8.subarray(Bytes, Bytes + Size));
  },
  // Copies what the run computed out of its memory into one object for a host that takes it
  // (Host.figures), once, as the run ends. The lists are the C++ records as they are: jobs A, B, C
  // and Num; end times A, B and C of each record (its fourth number is unused). A job whose
  // lines could not be kept (memory ran out) has all three 0.
  HostFigures: function (
    Jobs,
    JobCount,
    Lines,
    LineCount,
    Ordered,
    OrderedCount,
    EndTimes,
    EndCount,
    BadLine,
    BadColumn,
    Token,
    TokenLength,
    Status,
  ) {
    var Host = Module['host'];
    if (typeof Host.figures !== 'function') return;
    function List(At, Count) {
      return At ? HEAP32.slice(At >> 2, (At >> 2) + 4 * Count) : null;
    }
    var Ends = null;
    if (EndTimes) {
      var Records = List(EndTimes, EndCount);
      Ends = new Int32Array(3 * EndCount);
      for (var I = 0; I < EndCount; ++I) Ends.set(Records.subarray(4 * I, 4 * I + 3), 3 * I);
    }
    var BadNumber = null;
    if (Token) {
      BadNumber = {code: 106, line: BadLine, column: BadColumn, token: HEAPU8.slice(Token, Token + TokenLength)};
    }
    var JobLines = new Uint32Array(3 * JobCount);
    JobLines.set(HEAPU32.subarray(Lines >> 2, (Lines >> 2) + Math.min(LineCount, 3 * JobCount)));
    Host.figures({
      jobs: List(Jobs, JobCount) || new Int32Array(0),
      lines: JobLines,
      ordered: List(Ordered, OrderedCount),
      endTimes: Ends,
      error: BadNumber,
      status: Status,
    });
  },
  // Thrown through every WebAssembly frame; the engine's Run catches it and answers the status.
  HostEnd: function (Status) {
    throw {flowshopStatus: Status};
  },
  // The engines of node and chromium (and Firefox) name each WebAssembly frame of a stack trace
  // with its byte offset in the module: for a frame that called out, the offset of that call.
  // Frame 0 is the caller of this function, frame 1 its caller, and so on.
  emscripten_return_address__deps: [],
  emscripten_return_address: function (Level) {
    var Places = [];
    String(new Error().stack).replace(/wasm-function\[\d+\]:0x([0-9a-f]+)/g, function (Frame, Hex) {
      Places.push(parseInt(Hex, 16));
    });
    return Places[Level + 1] || 0;
  },
});
