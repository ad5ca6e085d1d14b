#pragma once
// Small file helpers shared by the readers of reference files and settings.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorva {

bool ReadWholeFile(const std::string& path, std::string& bytes);
// Writes to a new file beside the target, flushes it and renames it over the
// target, so a crash leaves either the old or the new contents. Without sync
// the data is not forced to the disk first: for hand-off files that readers
// must never see half-written but that need not survive a power cut.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, bool sync = true);
bool FileExists(const std::string& path);
// Keeps the present contents of path under copyPath (replaced if there), on
// disk before returning: a hard link where the file system has them, else
// (FAT and exFAT sticks, many network mounts) a copy of the bytes. False with
// err set when neither can be made; path is never touched.
bool KeepFileCopy(const std::string& path, const std::string& copyPath, int& err);
// The hard-link call KeepFileCopy makes (::link); tests put in one that fails
// as a file system without hard links does. Returns the previous call.
using HardLinkCall = int (*)(const char* from, const char* to);
HardLinkCall SetHardLinkCall(HardLinkCall call);
// Writes all n bytes at the offset, going on after short writes and signals.
bool WriteAllAt(int fd, const void* data, std::size_t n, off_t at);
// Splits a text into lines at LF, CR LF or CR.
std::vector<std::string> SplitLines(std::string_view text);
// Reads a Windows-1251 text file as UTF-8 lines; false when it cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
// Finds a file in dir whose name equals name without regard to letter case;
// returns the path of the exact name when none does.
std::string FindFileNoCase(const std::string& dir, const std::string& name);
std::string JoinPath(const std::string& dir, const std::string& name);
std::string ChangeFileExt(const std::string& path, const std::string& ext);

}  // namespace quorva
