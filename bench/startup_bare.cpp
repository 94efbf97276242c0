// The floor the start-up probe measures Sparvik against: a bare QMainWindow with a four-tab
// QTabWidget of the same size and captions, linked against Qt Widgets alone, so that neither
// Sparvik's libraries nor its code are in it.
#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare"));
  auto* tabs = new QTabWidget(&window);
  for (const char* caption : {"Return Loss Calculator", "Mismatch Error Limits", "Log <=> Linear",
                              "Fundamental Constants"})
    tabs->addTab(new QWidget, QLatin1String(caption));
  window.setCentralWidget(tabs);
  window.resize(641, 334);
  window.show();
  return QApplication::exec();
}
