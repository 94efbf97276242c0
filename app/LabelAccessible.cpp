#include "app/LabelAccessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QWindow>
#include <algorithm>

#include "app/Panels.h"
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
    if (now.isEmpty() || now == name || saidElsewhere()) return name;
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

  // The text is said without it: in words by the name, or by the list the label names, which a
  // reader hears after the label with the unit it has chosen (Qt names a list on Linux by it).
  bool saidElsewhere() const {
    if (qobject_cast<const SignsLabel*>(label()) != nullptr) return true;
    const auto* list = qobject_cast<const QComboBox*>(label()->buddy());
    return list != nullptr && list->currentText() == shown();
  }
};

// A result panel: its text is read, selected and copied as in Qt's line edit interface, but it
// is read-only, not editable, and offers no editing.
class ResultAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ResultAccessible(QLineEdit* panel)
      : QAccessibleWidget(panel, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return panel()->text();
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State now = QAccessibleWidget::state();
    now.readOnly = true;
    now.editable = false;
    now.selectableText = true;
    return now;
  }

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !panel()->hasSelectedText()) return;
    *start = panel()->selectionStart();
    *end = panel()->selectionEnd();
  }
  int selectionCount() const override { return panel()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) panel()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) panel()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return panel()->cursorPosition(); }
  void setCursorPosition(int position) override { panel()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    return panel()->text().mid(start, std::max(0, end - start));
  }
  int characterCount() const override { return static_cast<int>(panel()->text().size()); }
  // Where the character is painted.
  QRect characterRect(int offset) const override {
    const QRect place = static_cast<const ResultPanel*>(object())->characterPlace(offset);
    return place.isEmpty() ? place : QRect(panel()->mapToGlobal(place.topLeft()), place.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return panel()->cursorPositionAt(panel()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int end) override {
    panel()->setCursorPosition(end);
    panel()->setCursorPosition(start);
  }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  QLineEdit* panel() const { return static_cast<QLineEdit*>(object()); }
};

// What a screen reader is told of an error panel's message: made the first time a message
// comes while a reader listens, and kept with the panel.
class ErrorNotice : public QObject {
  Q_OBJECT

 public:
  explicit ErrorNotice(QLabel* panel) : QObject(panel) {}
  QLabel* panel() const { return static_cast<QLabel*>(parent()); }
};

ErrorNotice* noticeOf(const QLabel& panel) {
  return panel.findChild<ErrorNotice*>(QString(), Qt::FindDirectChildrenOnly);
}

// The notice reads as a notification named by the message, showing while the panel shows one.
// It is not a widget, so Qt's telling of every widget a page turn shows or hides never
// announces it: only a new message does, or the turn handler asking for it once.
class NoticeAccessible : public QAccessibleObject {
 public:
  explicit NoticeAccessible(ErrorNotice* notice) : QAccessibleObject(notice) {}

  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(panel());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? panel()->text() : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State now;
    now.readOnly = true;
    now.invisible = panel()->text().isEmpty() || !panel()->isVisible();
    return now;
  }
  QRect rect() const override { return {panel()->mapToGlobal(QPoint(0, 0)), panel()->size()}; }
  QWindow* window() const override { return panel()->window()->windowHandle(); }

 private:
  QLabel* panel() const { return static_cast<ErrorNotice*>(object())->panel(); }
};

// An error panel holds its notice, once there is one.
class ErrorPanelAccessible : public LabelAccessible {
 public:
  using LabelAccessible::LabelAccessible;

  int childCount() const override { return notice() != nullptr ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && notice() != nullptr ? QAccessible::queryAccessibleInterface(notice())
                                             : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && notice() != nullptr && child->object() == notice() ? 0 : -1;
  }

 private:
  ErrorNotice* notice() const { return noticeOf(*static_cast<const QLabel*>(object())); }
};

QAccessibleInterface* labelAccessible(const QString& className, QObject* object) {
  if (object == nullptr) return nullptr;
  if (className == QLatin1String(ErrorNotice::staticMetaObject.className()))
    return new NoticeAccessible(static_cast<ErrorNotice*>(object));
  if (!object->isWidgetType()) return nullptr;
  if (className == QLatin1String(ErrorPanelLabel::staticMetaObject.className()))
    return new ErrorPanelAccessible(static_cast<QLabel*>(object));
  if (className == QLatin1String(PlainLabel::staticMetaObject.className()) ||
      className == QLatin1String(SignsLabel::staticMetaObject.className()))
    return new LabelAccessible(static_cast<QLabel*>(object));
  if (className == QLatin1String(ResultPanel::staticMetaObject.className()))
    return new ResultAccessible(static_cast<QLineEdit*>(object));
  return nullptr;
}

}  // namespace

void announceErrorPanel(QLabel& panel) {
  ErrorNotice* notice = noticeOf(panel);
  if (notice == nullptr) {
    notice = new ErrorNotice(&panel);
    QAccessibleEvent made(notice, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&made);
  }
  // A reader keeps the names it has read: the new message is told before the notice shows.
  if (!panel.text().isEmpty()) {
    QAccessibleEvent named(notice, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }
  QAccessibleEvent told(notice,
                        panel.text().isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&told);
}

void retellErrorPanelsUnder(QWidget& page) {
  for (ErrorPanelLabel* panel : page.findChildren<ErrorPanelLabel*>())
    if (!panel->text().isEmpty()) announceErrorPanel(*panel);
}

QLabel* makeSignsLabel(QWidget* parent, const char* name, const QString& signs,
                       const QString& words) {
  installLabelAccessibility();
  return nameLabel(new SignsLabel(parent), name, signs, words);
}

void installLabelAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(labelAccessible);
    return true;
  }();
  (void)installed;
}

}  // namespace sparvik

#include "LabelAccessible.moc"
