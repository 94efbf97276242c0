// The about box and the program's picture.
#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "about/ProgramPicture.h"
#include "about/Rf_about.h"
#include "dark_palette.h"
#include "gui_window_fixture.h"
#include "sparvik/Config.h"
#include "ui/Looks.h"

namespace sparvik::about_test {
namespace {

// How much of an image is actually drawn on (not transparent), 0 to 1.
double coverage(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  qsizetype drawn = 0;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) drawn += qAlpha(argb.pixel(x, y)) > 0;
  return double(drawn) / double(argb.width() * argb.height());
}

TEST(ProgramPicture, IsDrawnFromTheResourceAtAnySize) {
  for (const QSize size : {QSize(125, 119), QSize(240, 180), QSize(16, 16), QSize(256, 256)}) {
    const QPixmap picture = programPicture(size);
    ASSERT_FALSE(picture.isNull()) << size.width() << "x" << size.height();
    EXPECT_EQ(picture.size(), size);
    // Stretched to fill: a square picture covers nearly all of any box it is asked for.
    EXPECT_GT(coverage(picture.toImage()), 0.9) << size.width() << "x" << size.height();
  }
  EXPECT_TRUE(programPicture(QSize(0, 0)).isNull());
}

// The largest difference of one colour channel between two images of the same size, 0 to 255.
int largestDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  int largest = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return largest;
}

// The window icon is pre-rendered at the sizes X11 asks for and shows the picture the about
// box draws; the installed icons carry the larger sizes.
TEST(ProgramPicture, WindowIconIsThePicturePreRenderedAtTheSizesX11AsksFor) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> expected = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
  EXPECT_EQ(icon.availableSizes(), expected);
  for (const QSize& size : expected) {
    const QImage pixmap = icon.pixmap(size, 1.0).toImage();
    ASSERT_EQ(pixmap.size(), size) << size.width();
    EXPECT_GT(coverage(pixmap), 0.5) << size.width();
    // Rendered from the same SVG by the same renderer; only rounding may differ.
    EXPECT_LE(largestDifference(pixmap, programPicture(size).toImage()), 8) << size.width();
  }
}

class AboutBox : public ::testing::Test {
 protected:
  TAboutBox box;
};

TEST_F(AboutBox, ShowsThePictureNameAndVersion) {
  box.show();
  EXPECT_EQ(box.windowTitle().toStdString(), "About");
  EXPECT_EQ(box.ProductName->text().toStdString(), "Sparvik");
  EXPECT_EQ(box.Version->text().toStdString(), std::string("Version ") + kVersion);
  EXPECT_EQ(box.OKButton->text().toStdString(), "OK");
  EXPECT_TRUE(box.OKButton->isDefault());
  EXPECT_TRUE(box.ProductName->font().bold());
  EXPECT_TRUE(box.Version->font().bold());
  EXPECT_GT(box.ProductName->font().pixelSize(), box.Version->fontInfo().pixelSize());
  EXPECT_EQ(box.ProductName->palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_TRUE(box.ProductName->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(box.Version->alignment() & Qt::AlignHCenter);

  EXPECT_EQ(box.ProgramIcon->size(), QSize(125, 119));
  const QPixmap picture = box.ProgramIcon->pixmap();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(125, 119));
  EXPECT_GT(coverage(picture.toImage()), 0.9);

  EXPECT_EQ(box.minimumSize(), box.maximumSize());  // a dialog border: fixed size
}

// The form's blue name would be all but unreadable on a dark palette: there it is lightened
// until legible, and it is the form's blue again when a light palette comes back.
TEST_F(AboutBox, NameIsLegibleOnADarkPaletteAndTheFormsBlueOnALightOne) {
  const QPalette light = QApplication::palette();
  const QPalette dark = darkTestPalette();
  QApplication::setPalette(dark);
  QCoreApplication::processEvents();
  const QColor onDark = box.ProductName->palette().color(QPalette::WindowText);
  QApplication::setPalette(light);
  QCoreApplication::processEvents();
  EXPECT_GE(contrastRatio(onDark, dark.color(QPalette::Window)), kLegibleContrast);
  EXPECT_GT(onDark.blue(), onDark.red());
  EXPECT_EQ(box.ProductName->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

// The ink of a colour in an image: the box around the pixels that are near it.
QRect inkOf(const QImage& image, const std::function<bool(QColor)>& is) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (is(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(AboutBox, PanelAndTextsSitWhereTheFormPlacesThem) {
  box.show();
  QFrame* panel = box.findChild<QFrame*>(QStringLiteral("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(QRect(panel->mapTo(&box, QPoint(0, 0)), panel->size()), QRect(8, 8, 509, 251));
  EXPECT_EQ(box.ProgramIcon->geometry(), QRect(8, 8, 125, 119));
  // Each text centred on its place: "Sparvik" on 231 + 116 / 2, "Version 1.0" on 249 + 78 / 2.
  struct Place {
    QLabel* label;
    double centre;
    int top;
  };
  for (const Place& p : {Place{box.ProductName, 289.0, 7}, Place{box.Version, 288.0, 40}}) {
    const QRect g = p.label->geometry();
    EXPECT_NEAR(g.x() + g.width() / 2.0, p.centre, 0.5) << p.label->objectName().toStdString();
    EXPECT_EQ(g.y(), p.top) << p.label->objectName().toStdString();
  }
  EXPECT_EQ(box.Version->font().pixelSize(), 13);
  EXPECT_EQ(box.ProductName->font().pixelSize(), 24);

  // As drawn: the blue name's ink centred on its place, the bevels' dark and light lines.
  const QImage shot = panel->grab().toImage();
  const QRect name = inkOf(shot, [](QColor c) { return c.blue() > 200 && c.red() < 80; });
  ASSERT_FALSE(name.isEmpty());
  EXPECT_NEAR(name.x() + name.width() / 2.0, 289.0, 3.0);
  EXPECT_GE(name.top(), 7);
  EXPECT_LE(name.bottom(), 7 + 29);
  // Right of the picture, inside the bevels: only the version's black ink is dark there.
  const QRect version = inkOf(shot.copy(140, 40, shot.width() - 142, 16),
                              [](QColor c) { return c.lightness() < 60; });
  ASSERT_FALSE(version.isEmpty());
  EXPECT_NEAR(140 + version.x() + version.width() / 2.0, 288.0, 3.0);
  const int midY = shot.height() / 2;
  const int midX = shot.width() / 2;
  // Outer bevel lowered: dark at the top and left, light at the bottom and right; the inner
  // bevel raised: the other way round, one pixel in.
  EXPECT_LT(shot.pixelColor(0, midY).lightness(), shot.pixelColor(1, midY).lightness());
  EXPECT_LT(shot.pixelColor(midX, 0).lightness(), shot.pixelColor(midX, 1).lightness());
  EXPECT_GT(shot.pixelColor(shot.width() - 1, midY).lightness(),
            shot.pixelColor(shot.width() - 2, midY).lightness());
  EXPECT_GT(shot.pixelColor(midX, shot.height() - 1).lightness(),
            shot.pixelColor(midX, shot.height() - 2).lightness());
}

struct Closing {
  const char* how;
  std::function<void(TAboutBox&)> close;
};

TEST_F(AboutBox, EnterOkAndTheWindowsCloseAllCloseIt) {
  const Closing cases[] = {
      {"Enter", [](TAboutBox& b) { QTest::keyClick(&b, Qt::Key_Return); }},
      {"OK button", [](TAboutBox& b) { b.OKButton->click(); }},
      {"window close", [](TAboutBox& b) { b.close(); }},
  };
  for (const Closing& c : cases) {
    box.show();
    ASSERT_TRUE(box.isVisible()) << c.how;
    c.close(box);
    EXPECT_FALSE(box.isVisible()) << c.how;
  }
}

TEST_F(AboutBox, EveryOpeningShowsTheSame) {
  box.show();
  const QImage first = box.ProgramIcon->pixmap().toImage();
  const QString name = box.ProductName->text();
  const QString version = box.Version->text();
  const QSize size = box.size();
  box.OKButton->click();
  box.show();
  EXPECT_EQ(box.ProgramIcon->pixmap().toImage(), first);
  EXPECT_EQ(box.ProductName->text(), name);
  EXPECT_EQ(box.Version->text(), version);
  EXPECT_EQ(box.size(), size);
  EXPECT_EQ(box.focusWidget(), box.OKButton);
}

// From the Help menu: the box comes and goes, and the main window is as it was.
class AboutFromTheMenu : public window_test::WindowTest {};

TEST_F(AboutFromTheMenu, ClosingLeavesTheMainWindowAlone) {
  TReflect& reflect = open();
  auto texts = [&] {
    std::vector<std::string> all;
    for (const char* name : {"Ret_Loss", "SWR_Upr", "MaxSWRText", "dB_Box"})
      all.push_back(text(name));
    all.push_back(findEdit("InputNum")->text().toStdString());
    return all;
  };
  const auto before = texts();
  std::vector<std::string> seen;
  modal.onDialog = [&](QDialog& dialog) {
    auto* about = dynamic_cast<TAboutBox*>(&dialog);
    if (about == nullptr) return int{QDialog::Rejected};
    about->show();
    seen.push_back((about->ProductName->text() + " " + about->Version->text()).toStdString());
    QTest::keyClick(about, Qt::Key_Return);
    return about->result();
  };
  reflect.About1Click();
  reflect.About1Click();
  EXPECT_EQ(seen, (std::vector<std::string>{"Sparvik Version 1.0", "Sparvik Version 1.0"}));
  ASSERT_EQ(modal.dialogs.size(), 2u);
  EXPECT_EQ(modal.dialogs[0], modal.dialogs[1]);  // one box, shown again
  EXPECT_FALSE(modal.dialogs[0]->isVisible());
  EXPECT_EQ(texts(), before);
  EXPECT_EQ(DecimalPlaces, 3);
  EXPECT_TRUE(modal.errors.empty());
}

}  // namespace
}  // namespace sparvik::about_test
