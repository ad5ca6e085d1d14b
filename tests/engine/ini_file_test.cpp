/*
 * Exercises IniFile over a temporary directory. It covers case-insensitive lookup, saves that keep
 * order, comments and odd lines, Windows-1251 storage with CRLF, typed values, and refusal of
 * names or values the format could not read back. A write reaches the file at once unless a Batch
 * is open, and the outermost batch saves once when it ends. Writes that change nothing leave the
 * file alone, measured by FileRewrites and inode checks. Reads notice other writers' changes, and
 * a failed save keeps the value in memory.
 */
#include "engine/ini_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/codepage.h"
#include "engine/file_util.h"
#include "file_rewrites.h"
#include "temp_dir.h"

namespace quorva {
namespace {

using Keys = std::vector<std::string>;

class IniFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name = "test.ini") const { return dir_.File(name); }
  // Test texts are given in UTF-8 and converted before writing, since the file holds Windows-1251
  // on disk.
  void WriteUtf8(const std::string& text, const char* name = "test.ini") const {
    dir_.Write(name, Utf8ToCp1251(text));
  }
  test::TempDir dir_;
};

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase) {
  WriteUtf8("[Main]\r\nCallSign=UA3ABC\r\n[Настройки]\r\nЯзык=Русский\r\n");
  IniFile ini(Path());
  EXPECT_EQ(ini.ReadString("MAIN", "callsign"), "UA3ABC");
  // Spaces around section and key names are ignored when looking up.
  EXPECT_EQ(ini.ReadString(" main ", " CALLSIGN "), "UA3ABC");
  EXPECT_EQ(ini.ReadString("НАСТРОЙКИ", "язык"), "Русский");
  EXPECT_EQ(ini.ReadString("Main", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("Missing", "CallSign", "def"), "def");

  // Writing through another case replaces the value in place, keeping the stored name.
  EXPECT_TRUE(ini.WriteString("main", "CALLSIGN", "RA1ABC"));
  EXPECT_TRUE(ini.WriteString("настройки", "ЯЗЫК", "English"));
  EXPECT_EQ(Cp1251ToUtf8(dir_.Read("test.ini")),
            "[Main]\r\nCallSign=RA1ABC\r\n[Настройки]\r\nЯзык=English\r\n");
}

TEST_F(IniFileTest, OrderCommentsAndBlankLinesAreKept) {
  WriteUtf8("; settings\r\n[A]\r\nx=1\r\n; about y\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
  IniFile ini(Path());
  EXPECT_TRUE(ini.WriteString("A", "new", "4"));   // behind the last key, before the blank line
  EXPECT_TRUE(ini.WriteString("A", "x", "10"));    // in place
  EXPECT_TRUE(ini.WriteString("C", "c2", "5"));    // new section at the end
  EXPECT_TRUE(ini.WriteString("C", "c1", "6"));
  EXPECT_EQ(dir_.Read("test.ini"),
            "; settings\r\n[A]\r\nx=10\r\n; about y\r\ny=2\r\nnew=4\r\n\r\n[B]\r\nz=3\r\n[C]\r\nc2=5\r\nc1=6\r\n");
  EXPECT_EQ(ini.ReadSections(), (Keys{"A", "B", "C"}));
  EXPECT_EQ(ini.ReadSection("a"), (Keys{"x", "y", "new"}));
  EXPECT_EQ(ini.ReadSectionValues("C"),
            (std::vector<std::pair<std::string, std::string>>{{"c2", "5"}, {"c1", "6"}}));
}

// The constructor creates no file; the first write does. A second object on the same path reads
// those writes, and deletes made through it, in another letter case, are seen by the first.
TEST_F(IniFileTest, WritesReachTheFileAtOnce) {
  IniFile a(Path());
  EXPECT_FALSE(FileExists(Path()));
  EXPECT_TRUE(a.WriteString("Station", "Call", "UA3ABC"));
  EXPECT_TRUE(a.WriteInteger("Station", "Zone", 16));
  IniFile b(Path());
  EXPECT_EQ(b.ReadString("Station", "Call"), "UA3ABC");
  EXPECT_EQ(b.ReadInteger("Station", "Zone", 0), 16);
  EXPECT_TRUE(b.DeleteKey("station", "call"));
  EXPECT_FALSE(a.ValueExists("Station", "Call"));
  EXPECT_TRUE(b.EraseSection("STATION"));
  EXPECT_FALSE(a.SectionExists("Station"));
}

// A batch keeps its writes in memory, readable there, and saves them once
// when the outermost batch ends; a change another program made meanwhile
// does not undo them.
// A write of the value the file holds already leaves the file alone (the
// windows store their places on every hide, a dialog all its answers); a
// value changed meanwhile by another program is written back.
TEST_F(IniFileTest, AWriteThatChangesNothingLeavesTheFileAlone) {
  dir_.Write("test.ini", "[A]\r\nx=1\r\ny=2\r\n");
  IniFile ini(Path());
  // The watch starts after construction so only the writes below are counted.
  test::FileRewrites rewrites(dir_.Path());
  ASSERT_TRUE(rewrites.Watching());
  // Both writes repeat what the file holds, and the batch sets x to 5 and back to 1, so when it
  // ends nothing differs and no rewrite is counted.
  EXPECT_TRUE(ini.WriteString("A", "x", "1"));
  EXPECT_TRUE(ini.WriteInteger("A", "y", 2));
  {
    IniFile::Batch batch(ini);
    EXPECT_TRUE(ini.WriteString("A", "x", "5"));
    EXPECT_TRUE(ini.WriteString("A", "x", "1"));
  }
  EXPECT_EQ(rewrites.Take("test.ini"), 0);
  EXPECT_TRUE(ini.WriteString("A", "x", "3"));
  EXPECT_EQ(rewrites.Take("test.ini"), 1);
  // Another program changed the file: the write reaches it.
  dir_.Write("test.ini", "[A]\r\nx=7\r\ny=2\r\n");
  // Drains the event from the outside write so the next count covers only the object's own save.
  rewrites.Take("test.ini");
  // The object wrote 3 itself last, but the file now holds 7, so the comparison is made against
  // the file and the write goes out.
  EXPECT_TRUE(ini.WriteString("A", "x", "3"));
  EXPECT_EQ(rewrites.Take("test.ini"), 1);
  EXPECT_EQ(dir_.Read("test.ini"), "[A]\r\nx=3\r\ny=2\r\n");
  // A file taken away is written anew with the value.
  ASSERT_EQ(std::remove(Path().c_str()), 0);
  EXPECT_TRUE(ini.WriteString("A", "x", "3"));
  // The value lands in an empty file, so y=2 from the removed file does not return.
  EXPECT_EQ(dir_.Read("test.ini"), "[A]\r\nx=3\r\n");
}

TEST_F(IniFileTest, ABatchSavesOnceWhenItEnds) {
  dir_.Write("test.ini", "[A]\r\nx=1\r\n");
  IniFile ini(Path());
  struct stat before {};
  ASSERT_EQ(::stat(Path().c_str(), &before), 0);
  {
    // The inner batch ending saves nothing. Until the outer one ends, the file content and inode
    // stay as before, while reads on the object already see 2 and 3.
    IniFile::Batch outer(ini);
    EXPECT_TRUE(ini.WriteString("A", "x", "2"));
    {
      IniFile::Batch inner(ini);
      EXPECT_TRUE(ini.WriteString("B", "y", "3"));
      // Deleting a key that does not exist still reports success.
      EXPECT_TRUE(ini.DeleteKey("A", "missing"));
    }
    EXPECT_EQ(ini.ReadString("A", "x"), "2");
    EXPECT_EQ(ini.ReadString("B", "y"), "3");
    EXPECT_EQ(dir_.Read("test.ini"), "[A]\r\nx=1\r\n");
    struct stat during {};
    ASSERT_EQ(::stat(Path().c_str(), &during), 0);
    EXPECT_EQ(during.st_ino, before.st_ino) << "not rewritten while the batch is open";
    EXPECT_TRUE(outer.End());
  }
  EXPECT_EQ(dir_.Read("test.ini"), "[A]\r\nx=2\r\n[B]\r\ny=3\r\n");
  // A batch without writes leaves the file alone.
  struct stat saved {};
  ASSERT_EQ(::stat(Path().c_str(), &saved), 0);
  { IniFile::Batch idle(ini); }
  struct stat after {};
  ASSERT_EQ(::stat(Path().c_str(), &after), 0);
  // The inode check relies on a save replacing the file, so an unchanged inode shows the idle
  // batch saved nothing.
  EXPECT_EQ(after.st_ino, saved.st_ino);
  // Writes after the batch go straight to the file again.
  EXPECT_TRUE(ini.WriteString("A", "x", "4"));
  EXPECT_EQ(IniFile(Path()).ReadString("A", "x"), "4");
}

TEST_F(IniFileTest, OnDiskTheFileIsWindows1251WithCrLf) {
  IniFile ini(Path());
  EXPECT_TRUE(ini.WriteString("Секция", "Ключ", "Жук·K"));
  // The expected bytes are compared raw, without converting back, and each line ends in CR LF.
  EXPECT_EQ(dir_.Read("test.ini"), "[\xD1\xE5\xEA\xF6\xE8\xFF]\r\n\xCA\xEB\xFE\xF7=\xC6\xF3\xEA\xB7K\r\n");
}

TEST_F(IniFileTest, ReadsAnyLineEndAndStripsQuotes) {
  // Line ends \n, \r and \r\n are mixed. Unquoted values are trimmed, and a matching pair of
  // double or single quotes is removed with the inner spaces kept. A lone opening quote stays, and
  // "" reads as empty.
  WriteUtf8("[Q]\nplain = spaced out \nd=\"  kept  \"\rs='x'\r\nhalf=\"open\r\nempty=\"\"\r\n");
  IniFile ini(Path());
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "spaced out"}, {"d", "  kept  "}, {"s", "x"}, {"half", "\"open"}, {"empty", ""},
  };
  for (auto [key, value] : cases) EXPECT_EQ(ini.ReadString("Q", key, "?"), value) << key;
}

TEST_F(IniFileTest, TypedValues) {
  // Integers accept a $ hex prefix and a sign, while trailing letters or a value beyond the
  // integer range fall back to the default. Floats read a comma or a dot. Booleans read 0 as false
  // and another number such as 2 as true.
  WriteUtf8("[T]\r\nhex=$FF\r\nneg=-5\r\nbad=12abc\r\nbig=99999999999\r\nf1=14,025\r\nf2=14.025\r\nb0=0\r\nb2=2\r\n");
  IniFile ini(Path());
  EXPECT_EQ(ini.ReadInteger("T", "hex", 0), 255);
  EXPECT_EQ(ini.ReadInteger("T", "neg", 0), -5);
  EXPECT_EQ(ini.ReadInteger("T", "bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger("T", "big", 7), 7);
  EXPECT_EQ(ini.ReadInteger("T", "none", 7), 7);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "f1", 0), 14.025);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "f2", 0), 14.025);
  EXPECT_FALSE(ini.ReadBool("T", "b0", true));
  EXPECT_TRUE(ini.ReadBool("T", "b2", false));
  EXPECT_TRUE(ini.ReadBool("T", "none", true));
  EXPECT_TRUE(ini.WriteBool("T", "b0", true));
  EXPECT_TRUE(ini.WriteFloat("T", "f1", 0.5));
  // WriteBool stores 1 and WriteFloat writes a dot decimal.
  EXPECT_EQ(IniFile(Path()).ReadString("T", "b0"), "1");
  EXPECT_EQ(IniFile(Path()).ReadString("T", "f1"), "0.5");
}

TEST_F(IniFileTest, SeesAChangeByAnotherWriterOnTheNextRead) {
  WriteUtf8("[S]\r\nv=1\r\n");
  IniFile ini(Path());
  ASSERT_EQ(ini.ReadString("S", "v"), "1");
  // Same size, written in place right away: time and size may look unchanged.
  WriteUtf8("[S]\r\nv=2\r\n");
  EXPECT_EQ(ini.ReadString("S", "v"), "2");
  // Replaced through a rename.
  ASSERT_TRUE(WriteFileAtomically(Path(), "[S]\r\nv=3\r\n"));
  EXPECT_EQ(ini.ReadString("S", "v"), "3");
  // A write goes on from what the other writer left.
  WriteUtf8("[S]\r\nv=4\r\nw=5\r\n");
  // The new key is appended to the file as the other writer left it, so w=5 survives.
  EXPECT_TRUE(ini.WriteString("S", "x", "6"));
  EXPECT_EQ(dir_.Read("test.ini"), "[S]\r\nv=4\r\nw=5\r\nx=6\r\n");
  // Deleted.
  ASSERT_EQ(::unlink(Path().c_str()), 0);
  // After the file is deleted the default comes back; no value read earlier is kept.
  EXPECT_EQ(ini.ReadString("S", "v", "gone"), "gone");
}

TEST_F(IniFileTest, UnwritableFileKeepsTheValueInMemory) {
  IniFile missingDir(dir_.File("no/such/dir.ini"));
  // The save fails because the directory does not exist, yet the same object reads the value back.
  EXPECT_FALSE(missingDir.WriteString("S", "k", "v"));
  EXPECT_EQ(missingDir.ReadString("S", "k"), "v");

  WriteUtf8("[S]\r\nk=old\r\n");
  ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
  IniFile readOnly(Path());
  EXPECT_FALSE(readOnly.WriteString("S", "k", "new"));
  EXPECT_EQ(readOnly.ReadString("S", "k"), "new");
  EXPECT_EQ(dir_.Read("test.ini"), "[S]\r\nk=old\r\n");
  // A fresh object still reads old, so new lives only in the first object's memory.
  EXPECT_EQ(IniFile(Path()).ReadString("S", "k"), "old");
}

TEST_F(IniFileTest, RefusesWhatTheFileCouldNotGiveBack) {
  WriteUtf8("[S]\r\nk=v\r\n");
  IniFile ini(Path());
  const std::string before = dir_.Read("test.ini");
  struct Case {
    std::string section, key, value;
  } const cases[] = {
      {"S", "a=b", "v"},   {"S", "a\r\nb", "v"}, {"S", "k", "v\r\n[X]"}, {"S", "k", "v\nw"},
      {"S", ";c", "v"},    {"S", "[X]", "v"},    {"S", "", "v"},         {"S", "   ", "v"},
      {"a]b", "k", "v"},   {"a\nb", "k", "v"},   {"", "k", "v"},
  };
  // Refused: keys with '=', a line break, a leading ';' or '[' or only spaces; values with a line
  // break; and sections with ']', a line break or no name. The file and the stored value stay
  // untouched.
  for (const auto& c : cases) EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.key;
  EXPECT_EQ(dir_.Read("test.ini"), before);
  EXPECT_EQ(ini.ReadString("S", "k"), "v");
  // "=" and "[" are fine inside a value.
  EXPECT_TRUE(ini.WriteString("S", "k", "a=b [c]"));
  EXPECT_EQ(IniFile(Path()).ReadString("S", "k"), "a=b [c]");
}

TEST_F(IniFileTest, OddLinesSurviveASave) {
  // A line before any section, a line with an empty key and one without '=' are written back
  // verbatim around the changed value.
  WriteUtf8("top line\r\n[S]\r\n=orphan value\r\nno equals sign\r\nk=v\r\n");
  IniFile ini(Path());
  EXPECT_TRUE(ini.WriteString("S", "k", "w"));
  EXPECT_EQ(dir_.Read("test.ini"), "top line\r\n[S]\r\n=orphan value\r\nno equals sign\r\nk=w\r\n");
}

TEST_F(IniFileTest, SaveKeepsThePermissionsOfTheFile) {
  WriteUtf8("[S]\r\nk=v\r\n");
  ASSERT_EQ(::chmod(Path().c_str(), 0600), 0);
  IniFile ini(Path());
  // The save must leave the file's 0600 mode as it was.
  EXPECT_TRUE(ini.WriteString("S", "k", "w"));
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace quorva
