// The about box and the program's picture.
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "about/ProgramPicture.h"
#include "about/Rf_about.h"
#include "gui_window_fixture.h"
#include "sparvik/Config.h"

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

TEST(ProgramPicture, IconCarriesEverySizeTheDesktopAsksFor) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  for (int side : kIconSizes) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    const QPixmap pixmap = icon.pixmap(QSize(side, side));
    EXPECT_EQ(pixmap.size(), QSize(side, side)) << side;
    EXPECT_GT(coverage(pixmap.toImage()), 0.5) << side;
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
