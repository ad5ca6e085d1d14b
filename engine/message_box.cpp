/*
 * Messages returns the installed box, or a function-local silent box that drops every error while
 * none is set.
 */
#include "engine/message_box.h"

namespace quorva {
namespace {

class SilentBox final : public MessageBox {
 public:
  void ShowError(const std::string&) override {}
};

MessageBox* g_box = nullptr;

}  // namespace

MessageBox& Messages() {
  static SilentBox silent;
  return g_box ? *g_box : silent;
}

void SetMessageBox(MessageBox* box) { g_box = box; }

}  // namespace quorva
