// The main window's exchange with the component editors.
#include "editors/component_editors.h"
#include "gui/add_src_form.h"
#include "gui/column_form.h"
#include "gui/main_form.h"
#include "gui/src0_form.h"
#include "shell/table_commands.h"

namespace corvane {
namespace {

template <typename Editor>
std::optional<std::vector<std::string>> Accepted(Editor& editor) {
  editor.exec();
  if (!editor.isAccepted()) return std::nullopt;
  return editor.texts();
}

}  // namespace

std::optional<std::vector<std::string>> TMainForm::runEditor(TableId id, EditorMode mode,
                                                             int column) {
  const ComponentTable& table = document_.table(id);
  const bool edit = mode == EditorMode::ViewEdit;
  const std::filesystem::path& system = commands_.folders().system;
  if (IsDiffusional(id)) {
    TAddSrcForm editor(id == TableId::KD ? 'S' : 'N', mode, commands_.displayMode(), prompts_,
                       this);
    if (edit) {
      DiffusionalTransfer transfer = DiffusionalTransferLists(table, column);
      editor.setTransferLists(transfer.head, transfer.concentrations);
    }
    return Accepted(editor);
  }
  if (id == TableId::Src0) {
    TSrc0Form editor(commands_.displayMode(), system, prompts_, this);
    if (edit) editor.setTransferTexts(EditorTransferTexts(table, column));
    return Accepted(editor);
  }
  TColumnForm editor(*ColumnEditorFor(id), commands_.displayMode(), system, prompts_, this);
  if (edit) editor.setTransferTexts(EditorTransferTexts(table, column));
  return Accepted(editor);
}

}  // namespace corvane
