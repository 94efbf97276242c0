// The fundamental constants page: a title and the fixed table, nothing computed.
#pragma once

#include <string>
#include <vector>

#include "app/Widgets.h"

class QListWidget;

namespace sparvik {

class ConstantsView : public LazyPage {
 public:
  explicit ConstantsView(QWidget* parent = nullptr);

  // The list's lines, in the order it shows them (the table itself until the list is made).
  std::vector<std::string> Lines() const;

  QListWidget* ConstantsList = nullptr;  // null until the page is built

 protected:
  void BuildControls() override;
};

}  // namespace sparvik
