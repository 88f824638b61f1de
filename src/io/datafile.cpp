// Filling the job list from the data file, each statement checked.
#include "io/datafile.h"

#include "io/failure.h"
#include "io/iocode.h"

namespace flowshop {

void ReadJobs(TTextIn& In, PArray& Jobs, TJobNote Note) {
  SetLength(Jobs, 0);
  for (;;) {
    const bool AtEnd = EndOfData(In);
    Check();
    if (AtEnd) break;
    TJob& Job = Append(Jobs);
    // One statement: a bad first number still lets the others and the line skip run.
    Job.A = ReadInteger(In);
    const std::uint32_t FirstLine = In.Line;
    Job.B = ReadInteger(In);
    Job.C = ReadInteger(In);
    const std::uint32_t LastLine = In.Line;
    SkipLine(In);
    if (Note != nullptr) Note(In, FirstLine, LastLine, PendingIoCode == CodeBadNumber);
    Check();
    Job.Num = static_cast<std::int32_t>(High(Jobs));
  }
}

void ReadDataFile(PArray& Jobs, TJobNote Note) {
  TTextIn Data{};
  OpenText(Data, "data.txt");
  Check();
  ReadJobs(Data, Jobs, Note);
  CloseText(Data);
  Check();
}

}  // namespace flowshop
