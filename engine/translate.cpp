#include "engine/translate.h"

#include <memory>
#include <mutex>

namespace quorva {
namespace {

// The dictionary of run-time messages; messages may come from worker threads.
std::mutex gDictionaryMutex;
std::unique_ptr<IniFile> gDictionary;

}  // namespace

std::string TranslateText(std::string_view text, std::string_view section, IniFile& ini) {
  std::string result(text);
  if (text.empty()) return result;
  std::string value = ini.ReadString(section, text);
  if (!value.empty()) return value;
  // Only a missing key is written: rewriting an existing empty one would cost
  // a save of the whole file for every untranslated text.
  if (!ini.ValueExists(section, text)) ini.WriteString(section, text, "");
  return result;
}

std::string Translate(std::string_view msg) {
  std::lock_guard<std::mutex> lock(gDictionaryMutex);
  if (!gDictionary) return std::string(msg);
  return TranslateText(msg, "Lang", *gDictionary);
}

void OpenDictionary(const std::string& fileName) {
  auto dictionary = std::make_unique<IniFile>(fileName);
  // The keys written are for the translator: a write needs no flush to disk,
  // and one the folder refuses is not the operator's concern.
  dictionary->SetDurable(false);
  std::lock_guard<std::mutex> lock(gDictionaryMutex);
  gDictionary = std::move(dictionary);
}

void CloseDictionary() {
  std::lock_guard<std::mutex> lock(gDictionaryMutex);
  gDictionary.reset();
}

bool DictionaryActive() {
  std::lock_guard<std::mutex> lock(gDictionaryMutex);
  return gDictionary != nullptr;
}

}  // namespace quorva
