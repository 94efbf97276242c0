// The fundamental constants page: a title and the fixed table, nothing computed.
#pragma once

#include <string>
#include <vector>

#include "app/Widgets.h"

class QListWidget;

namespace sparvik {

class ConstantsView : public QWidget {
 public:
  explicit ConstantsView(QWidget* parent = nullptr);

  // The list's lines, in the order it shows them.
  std::vector<std::string> Lines() const;

  QListWidget* ConstantsListBox = nullptr;  // the list box "ConstantsList"

 private:
  void buildControls();
};

}  // namespace sparvik
