// Printing a job list as a table.
#include "report/tables.h"

#include "io/failure.h"

namespace flowshop {

namespace {

void PrintLine(TTextOut& Out, std::string_view Text) {
  WriteText(Out, Text.data(), Text.size());
  WriteLineEnd(Out);
  EndStatement(Out);
}

}  // namespace

void PrintTable(TTextOut& Out, std::string_view Title, const PArray& List) {
  PrintLine(Out, Title);
  Check();
  PrintLine(Out, " # | Ai | Bi | Ci ");
  Check();
  PrintLine(Out, "---+----+----+----");
  Check();
  for (std::size_t I = 1; I <= High(List); ++I) {
    const TJob& Job = List[I];
    WriteInteger(Out, Job.Num, 2);
    WriteText(Out, " |");
    WriteInteger(Out, Job.A, 3);
    WriteText(Out, " |");
    WriteInteger(Out, Job.B, 3);
    WriteText(Out, " |");
    WriteInteger(Out, Job.C, 3);
    WriteLineEnd(Out);
    EndStatement(Out);
    Check();
  }
}

}  // namespace flowshop
