// One keystroke through the real widgets, offscreen: the key event reaches the edit, its text
// changes, the page runs and the changed panels take their new texts. BM_BareKeystroke* send the
// same keys to a window holding nothing but one QLineEdit, the floor a profile is read against.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>

#include "app/Reflmain.h"

namespace {

sparvik::TReflect* window = nullptr;
QWidget* bareWindow = nullptr;
QLineEdit* bareEdit = nullptr;

void sendKey(QWidget* target, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

// Alternates a digit and Backspace, so every key changes the text.
void typeInto(benchmark::State& state, QLineEdit* edit, bool repaint) {
  bool digit = true;
  for (auto _ : state) {
    if (digit)
      sendKey(edit, Qt::Key_5, QStringLiteral("5"));
    else
      sendKey(edit, Qt::Key_Backspace, QString());
    digit = !digit;
    // The layout requests and the paint the keystroke posted, as the event loop would run them.
    if (repaint) QCoreApplication::processEvents();
  }
}

// Arg: the page (0 return loss, 1 mismatch, 2 log/linear). Keystrokes alternate between a digit
// and Backspace, so every one changes the text and computes the page.
void keystroke(benchmark::State& state, bool repaint) {
  static const char* const kEdits[] = {"InputNum", "Mis1Input", "LogLinInput"};
  const int page = static_cast<int>(state.range(0));
  window->setPageIndex(page);
  auto* edit = window->findChild<QLineEdit*>(QLatin1String(kEdits[page]));
  edit->setText(QStringLiteral("1.1"));
  edit->setFocus();
  edit->end(false);
  QCoreApplication::processEvents();
  typeInto(state, edit, repaint);
  edit->setText(QStringLiteral("1.1"));
}

void bareKeystroke(benchmark::State& state, bool repaint) {
  QApplication::setActiveWindow(bareWindow);
  bareEdit->setText(QStringLiteral("1.1"));
  bareEdit->setFocus();
  bareEdit->end(false);
  QCoreApplication::processEvents();
  typeInto(state, bareEdit, repaint);
  QApplication::setActiveWindow(window);
  QCoreApplication::processEvents();
}

void BM_Keystroke(benchmark::State& state) { keystroke(state, false); }
void BM_KeystrokeAndRepaint(benchmark::State& state) { keystroke(state, true); }
void BM_BareKeystroke(benchmark::State& state) { bareKeystroke(state, false); }
void BM_BareKeystrokeAndRepaint(benchmark::State& state) { bareKeystroke(state, true); }

BENCHMARK(BM_Keystroke)->DenseRange(0, 2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeAndRepaint)->DenseRange(0, 2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareKeystroke)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareKeystrokeAndRepaint)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A settings file of its own, so the user's decimals do not change what is measured.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  sparvik::TReflect reflect;
  reflect.show();
  QApplication::setActiveWindow(&reflect);
  // Made and shown here, so that a profile of its keys holds no window being made.
  QWidget bare;
  bareEdit = new QLineEdit(&bare);
  (new QVBoxLayout(&bare))->addWidget(bareEdit);
  bare.setGeometry(0, 0, 240, 60);
  bare.show();
  bareWindow = &bare;
  QApplication::setActiveWindow(&reflect);
  QCoreApplication::processEvents();
  window = &reflect;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
