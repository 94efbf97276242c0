#include "app/LabelAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <algorithm>

#include "app/Widgets.h"

namespace sparvik {

namespace {

class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return shown();
    if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
    const QString name = label()->accessibleName();
    const QString now = shown().trimmed();
    if (name.isEmpty()) return now;
    if (now.isEmpty() || now == name) return name;
    return name + QStringLiteral(": ") + now;
  }

  QAccessible::State state() const override {
    QAccessible::State now = QAccessibleWidget::state();
    now.readOnly = true;
    return now;
  }

  // A label names its buddy, as QLabel's own interface says.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    if ((match & QAccessible::Labelled) && label()->buddy() != nullptr)
      found.append(
          {QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
    return found;
  }

  // The text interface: the whole text, nothing selectable.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    return shown().mid(start, std::max(0, end - start));
  }
  int characterCount() const override { return static_cast<int>(shown().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  const QLabel* label() const { return static_cast<const QLabel*>(object()); }
  QString shown() const { return label()->text(); }
};

QAccessibleInterface* labelAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(PlainLabel::staticMetaObject.className()) && object != nullptr &&
      object->isWidgetType())
    return new LabelAccessible(static_cast<QLabel*>(object));
  return nullptr;
}

}  // namespace

void installLabelAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(labelAccessible);
    return true;
  }();
  (void)installed;
}

}  // namespace sparvik
