/*
 * Checks how texts are translated through a sectioned key-value dictionary file stored in code
 * page 1251. TranslateText looks a text up in one section of an IniFile and returns the stored
 * translation or the text itself. It appends untranslated texts to the file at once as empty keys.
 * Translate does the same through a process-wide dictionary that OpenDictionary sets and
 * CloseDictionary clears, so every test closes it before and after it runs.
 */
#include "engine/translate.h"

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/codepage.h"
#include "engine/ini_file.h"
#include "temp_dir.h"

namespace quorva {
namespace {

class TranslateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dictionary is global state; closing it first keeps a dictionary opened by an earlier
    // test from leaking into this one.
    CloseDictionary();
    // Written with CRLF line ends and converted to code page 1251, so the Cyrillic value also
    // checks decoding; Save has an empty value, which counts as not yet translated.
    dir_.Write("trans.dic", Utf8ToCp1251("[Lang]\r\nCancel=Abbrechen\r\nSave=\r\nExit=Выход\r\n"));
  }
  void TearDown() override { CloseDictionary(); }

  std::string Dic() const { return dir_.File("trans.dic"); }
  std::string DicBytes() const { return dir_.Read("trans.dic"); }

  test::TempDir dir_;
};

TEST_F(TranslateTest, LooksUpWithoutRegardToCaseAndAddsMissingTexts) {
  IniFile ini(Dic());
  struct Case {
    std::string text, result;
  } const cases[] = {
      {"Cancel", "Abbrechen"}, {"CANCEL", "Abbrechen"}, {"Exit", "Выход"},
      {"Save", "Save"},  // present but not yet translated
      {"Open", "Open"},  // missing: added
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateText(c.text, "Lang", ini), c.result) << c.text;
  // Compared byte for byte after decoding: only Open was appended, at the end of the section with
  // an empty value, and the other lines kept their order and endings.
  EXPECT_EQ(Cp1251ToUtf8(DicBytes()), "[Lang]\r\nCancel=Abbrechen\r\nSave=\r\nExit=Выход\r\nOpen=\r\n");
  // Added at once: another reader of the file sees the key.
  EXPECT_TRUE(IniFile(Dic()).ValueExists("LANG", "open"));
}

TEST_F(TranslateTest, AddsAMissingTextOnlyOnce) {
  IniFile ini(Dic());
  TranslateText("Open", "Lang", ini);
  const std::string once = DicBytes();
  TranslateText("Open", "Lang", ini);
  IniFile other(Dic());
  // A second IniFile on the same file, with the key in upper case, must still find Open, so no
  // second line is written.
  TranslateText("OPEN", "Lang", other);
  EXPECT_EQ(DicBytes(), once);
}

TEST_F(TranslateTest, EmptyTextIsReturnedAndAddsNothing) {
  IniFile ini(Dic());
  const std::string before = DicBytes();
  EXPECT_EQ(TranslateText("", "Lang", ini), "");
  EXPECT_EQ(DicBytes(), before);
}

TEST_F(TranslateTest, AddsToANewSectionAndANewFile) {
  IniFile ini(dir_.File("new.dic"));
  EXPECT_EQ(TranslateText("Save", "MainForm", ini), "Save");
  // Both the section header and the key are created when the file does not exist yet.
  EXPECT_EQ(dir_.Read("new.dic"), "[MainForm]\r\nSave=\r\n");
}

TEST_F(TranslateTest, TextsThatCannotBeKeysAreReturnedAndLeaveTheFileIntact) {
  IniFile ini(Dic());
  const std::string before = DicBytes();
  // Each text holds something a key line cannot carry: an equals sign, a line break, brackets, a
  // leading semicolon, or only blanks.
  for (const std::string text : {"Score = 10", "Connection lost.\r\nRetry?", "[Lang]", "; note", "   "})
    EXPECT_EQ(TranslateText(text, "Lang", ini), text);
  EXPECT_EQ(DicBytes(), before);
  // The dictionary still answers afterwards, so the refused texts left it readable.
  EXPECT_EQ(TranslateText("Cancel", "Lang", ini), "Abbrechen");
}

TEST_F(TranslateTest, TranslateUsesTheOpenDictionaryOnly) {
  const std::string before = DicBytes();
  EXPECT_FALSE(DictionaryActive());
  EXPECT_EQ(Translate("Cancel"), "Cancel");
  EXPECT_EQ(Translate("Open"), "Open");
  EXPECT_EQ(DicBytes(), before);  // no dictionary open: no file touched

  OpenDictionary(Dic());
  EXPECT_TRUE(DictionaryActive());
  EXPECT_EQ(Translate("Cancel"), "Abbrechen");
  EXPECT_EQ(Translate("Save"), "Save");
  EXPECT_EQ(Translate("Open"), "Open");
  EXPECT_TRUE(IniFile(Dic()).ValueExists("Lang", "Open"));

  CloseDictionary();
  EXPECT_FALSE(DictionaryActive());
  const std::string closed = DicBytes();
  EXPECT_EQ(Translate("Cancel"), "Cancel");
  EXPECT_EQ(Translate("Help"), "Help");
  EXPECT_EQ(DicBytes(), closed);
}

TEST_F(TranslateTest, ReadOnlyDictionaryStillTranslates) {
  // Mode 0444 forbids writing, so Open cannot be appended; lookups must still answer and the file
  // must stay as it was.
  ASSERT_EQ(::chmod(Dic().c_str(), 0444), 0);
  const std::string before = DicBytes();
  OpenDictionary(Dic());
  EXPECT_EQ(Translate("Cancel"), "Abbrechen");
  EXPECT_EQ(Translate("Open"), "Open");
  EXPECT_EQ(Translate("Open"), "Open");
  EXPECT_EQ(DicBytes(), before);
}

TEST_F(TranslateTest, DictionaryInAMissingDirectoryStillAnswers) {
  // A path whose directory does not exist still makes the dictionary active; lookups then return
  // the text unchanged.
  OpenDictionary(dir_.File("missing/trans.dic"));
  EXPECT_TRUE(DictionaryActive());
  EXPECT_EQ(Translate("Cancel"), "Cancel");
}

}  // namespace
}  // namespace quorva
