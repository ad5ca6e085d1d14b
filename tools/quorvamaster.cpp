// quorvamaster: writes the partial-callsign database "master.dta" from a list
// of known calls (one call a line, "#" comment lines), such as MASTER.SCP.
//
//   quorvamaster <call list> [<database>]      (database: master.dta)
#include <cstdio>
#include <string>

#include "engine/file_util.h"
#include "engine/master_dta_builder.h"

// Exit code 2 for a wrong number of arguments or a help request; every later failure returns 1,
// and success returns 0.
int main(int argc, char** argv) {
  using namespace quorva;
  if (argc < 2 || argc > 3 || std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: %s <call list, e.g. MASTER.SCP> [<database>, default master.dta]\n", argv[0]);
    return 2;
  }
  const std::string input = argv[1];
  // Without a second argument the database is named master.dta, a relative path that resolves
  // against the current directory.
  const std::string output = argc == 3 ? argv[2] : "master.dta";
  std::string text;
  if (!ReadWholeFile(input, text)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], input.c_str());
    return 1;
  }
  // The whole text is read into memory and parsed at once; a build error ends the program before
  // anything is written.
  const MasterDtaBuild build = BuildMasterDta(ReadCallList(text));
  if (!build.Error.empty()) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], input.c_str(), build.Error.c_str());
    return 1;
  }
  // A list that yields no calls leaves an existing database untouched instead of replacing it with
  // an empty one.
  if (build.Calls == 0) {
    std::fprintf(stderr, "%s: %s holds no calls; %s is left as it is\n", argv[0], input.c_str(), output.c_str());
    return 1;
  }
  if (!WriteFileAtomically(output, build.Bytes)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], output.c_str());
    return 1;
  }
  std::printf("%s: %zu calls from %s\n", output.c_str(), build.Calls, input.c_str());
  // These counts only report what was left out; the database has already been written by this
  // point.
  if (build.SkippedChars)
    std::printf("skipped %zu characters outside A-Z, 0-9 and \"/\" in %zu calls (they form no pair)\n",
                build.SkippedChars, build.CallsWithSkipped);
  if (build.Unpaired) std::printf("left out %zu calls shorter than two such characters\n", build.Unpaired);
  return 0;
}
