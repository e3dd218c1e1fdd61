// The main window's exchange with the component editors.
#include <QShortcut>
#include <QTableWidget>

#include "editors/component_editors.h"
#include "editors/empirical_source_editor.h"
#include "gui/add_src_form.h"
#include "gui/column_form.h"
#include "gui/main_form.h"
#include "gui/qt_text.h"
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
  const ComponentTable& table = session_.document().table(id);
  const bool edit = mode == EditorMode::ViewEdit;
  const std::filesystem::path& system = session_.folders().system;
  if (IsDiffusional(id)) {
    TAddSrcForm editor(id == TableId::KD ? 'S' : 'N', mode, session_.displayMode(), prompts_, this);
    if (edit) {
      DiffusionalTransfer transfer = DiffusionalTransferLists(table, column);
      editor.setTransferLists(transfer.head, transfer.concentrations);
    }
    return Accepted(editor);
  }
  if (id == TableId::Src0) {
    TSrc0Form editor(session_.displayMode(), system, prompts_, this);
    if (edit) editor.setTransferTexts(EditorTransferTexts(table, column));
    return Accepted(editor);
  }
  TColumnForm editor(*ColumnEditorFor(id), session_.displayMode(), system, prompts_, this);
  if (edit) editor.setTransferTexts(EditorTransferTexts(table, column));
  return Accepted(editor);
}

void TMainForm::bindTableKeys(int page, QTableWidget* grid) {
  connect(grid, &QTableWidget::cellDoubleClicked, this, [this, page] { editClick(page); });
  for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
    connect(new QShortcut(key, grid, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated,
            this, [this, page] { editClick(page); });
  connect(new QShortcut(QKeySequence::Delete, grid, nullptr, nullptr, Qt::WidgetShortcut),
          &QShortcut::activated, this, [this, page] { deleteClick(page); });
}

void TMainForm::showSourceTypeTips() {
  const ComponentTable& table = session_.document().table(TableId::Src0);
  QTableWidget* grid = gridOf(TableId::Src0);
  for (int column = 1; column < table.c_avail && column < grid->columnCount(); ++column)
    if (QTableWidgetItem* item = grid->item(Src0Rows::Type, column))
      item->setToolTip(Q(SourceTypeSummary(table.grid.cell(column, Src0Rows::Type))));
}

}  // namespace corvane
