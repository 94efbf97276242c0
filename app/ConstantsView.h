// The fundamental constants page: a title and the fixed table, nothing computed.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QListWidget;

namespace sparvik {

class ConstantsView : public QWidget {
 public:
  explicit ConstantsView(QWidget* parent = nullptr);

  // The list's lines, in the order it shows them.
  std::vector<std::string> Lines() const;

  QListWidget* ConstantsList = nullptr;
};

}  // namespace sparvik
