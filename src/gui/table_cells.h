#pragma once

// The read-only tables of a result window: cells the user can select and
// copy but not edit.

#include <QString>
#include <Qt>

class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace corvane {

QTableWidgetItem* ReadOnlyCell(const QString& text, Qt::Alignment alignment = Qt::AlignRight);

// A table named `name`: not editable, any rectangle selectable, no word wrap.
QTableWidget* NewResultTable(const QString& name, QWidget* parent);

}  // namespace corvane
