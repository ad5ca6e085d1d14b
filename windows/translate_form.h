#pragma once
// Translates a window's texts through a dictionary file: its title, the
// application's title, then every menu, action, button, label, group and the
// hints of edits, in the order the window holds them.
#include <string_view>

#include "engine/ini_file.h"

class QWidget;

namespace quorva {

void TranslateForm(QWidget* form, std::string_view section, IniFile& ini);

}  // namespace quorva
